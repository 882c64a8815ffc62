// Field splitting and lenient number reading shared by the list and address
// parsers. Every field goes into a fixed buffer, so the split is bounded and
// a field that does not fit is an error of its own, never a truncation.
#ifndef VORN_UTIL_TEXT_FIELD_H
#define VORN_UTIL_TEXT_FIELD_H

#include "vorncfg/util.h"

#include <stddef.h>

namespace vorn::util {

constexpr size_t kFieldSize = VORN_FIELD_MAX + 1;
using FieldBuffer = char[kFieldSize];

enum class Split {
    kSeparated, // a separator ended the field; step over length + 1
    kLast,      // no separator: the field is the rest of the text
    kTooLong,   // the field does not fit the buffer; out is empty
};

// Copies the field of text up to the first sep (as strchr finds it) into out.
Split split_field(const char *text, int sep, FieldBuffer &out, size_t *length);

// Reads a number the way atoi does (leading blanks, one sign, digits up to
// the first other character, nothing read = 0), except that the magnitude
// saturates far above every limit the parsers check, so huge digit strings
// are refused instead of overflowing.
int lenient_decimal(const char *text);

} // namespace vorn::util

#endif
