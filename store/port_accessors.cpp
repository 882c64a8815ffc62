// The exported accessors of the serial-port map, one pair per row of port_map.def.
#include "store/accessor_gen.h"

#include "store/port_map.def"
