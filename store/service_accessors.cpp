// The exported accessors of the system-service map, one pair per row of service_map.def.
#include "store/accessor_gen.h"

#include "store/service_map.def"
