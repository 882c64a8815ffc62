// The one body behind every generated accessor: check the index, find the
// offset, encode or decode, transfer through the row's store. A refused index
// returns before any store is opened.
#ifndef VORNCFG_STORE_PARAM_ACCESS_H
#define VORNCFG_STORE_PARAM_ACCESS_H

#include "store/eeprom.h"
#include "store/param_table.h"

#include <stdint.h>

namespace vorn::store {

// True, with the store status set to ERANGE, when the index (or the row's
// width) is refused: the accessor then opens nothing. A caller checking the
// status must not take the untouched buffer or the 0 for a stored value.
bool refuse_index(const Param &p, unsigned index, unsigned group);

// Every function below sets the store status (store/store_status.h).

// Numeric rows (byte, word, dword). A refused index, and a read that failed,
// give 0.
uint32_t get_number(const Param &p, unsigned index = 0, unsigned group = 0);
void set_number(const Param &p, uint32_t value, unsigned index = 0, unsigned group = 0);

// Field rows: exactly p.width bytes. A read that failed gives zeros; only a
// refused index leaves dst untouched.
void get_field(const Param &p, void *dst, unsigned index = 0, unsigned group = 0);
void set_field(const Param &p, const void *src, unsigned index = 0, unsigned group = 0,
               EepromOpen open = EepromOpen::retry);

} // namespace vorn::store

#endif
