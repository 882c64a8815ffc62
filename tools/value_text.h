// Values in the natural text form of their encoding: decimal numbers, dotted
// IPv4, colon-separated MAC, plain text, hexadecimal bytes.
#ifndef VORNCFG_TOOLS_VALUE_TEXT_H
#define VORNCFG_TOOLS_VALUE_TEXT_H

#include "base/value_text.h"
#include "store/param_table.h"
#include "tools/accessor_calls.h"

#include <string>

namespace vorn::tool {

// Fills v from text for parameter p. On a value that does not fit the
// encoding returns false with a reason in why, leaving nothing to write.
bool parse_value(const store::Param &p, const char *text, Value &v, std::string &why);

// The value as a person reads it; text fields stop at their first NUL and
// show other unprintable bytes as \xHH.
std::string format_value(const store::Param &p, const Value &v);

// The value as a JSON value: a number, or a string (text and bytes also
// carry their raw bytes in hexadecimal under "hex", see json_hex).
std::string format_json(const store::Param &p, const Value &v);
// The field's raw bytes in hexadecimal, for text fields; empty otherwise.
std::string json_hex(const store::Param &p, const Value &v);

// Names shown by list and help.
const char *encoding_name(store::Encoding e);
const char *index_name(store::Index k);
// "0..1", "1..16", "1..16, 1..8", or "" for unindexed rows.
std::string index_text(store::Index k);
using store::number_max;
bool is_number(store::Encoding e);

std::string json_string(const std::string &s);

// The one number reader of every value from outside: decimal digits only, at
// most max.
using vorn::base::read_number;


// Indexes as the tool shows and takes them: the LANs (the switch ports) are
// 1 and 2, LAN1 and LAN2, whatever the library numbers them.
store::IndexRange shown_range(store::Index k);
unsigned shown_index(store::Index k, unsigned stored);

// Text for people: unprintable bytes as \xHH, a backslash as \\.
std::string printable_text(const uint8_t *bytes, size_t n);

} // namespace vorn::tool

#endif
