// The exported accessors of the EEPROM map, one pair per row of eeprom_map.def.
#include "store/accessor_gen.h"

#include "store/eeprom_map.def"
