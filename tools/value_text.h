// The tool's view of the library's parameter catalogue (<vorncfg/param.h>):
// a parameter's values as get prints and set takes them, what list says it
// takes, and why set refuses a text. --raw takes and prints the stored
// numbers of numeric parameters.
#ifndef VORNCFG_TOOLS_VALUE_TEXT_H
#define VORNCFG_TOOLS_VALUE_TEXT_H

#include "base/value_text.h"

#include <vorncfg/param.h>

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace vorn::tool {

struct Param {
    const vorn_param *handle;
    vorn_param_info d;
};

// The parameter of that name, or false.
bool find_param(const char *name, Param &out);
Param param_at(unsigned i);

// The indexes of p, catalogue-numbered (from 1); 0 for one it does not take.
struct Indexes {
    unsigned at[2];
};

// The value of p at idx as get prints it into text: 0, or the store's code
// (vorn_store_status()). no_word is set when a stored number has no word.
int read_setting(const Param &p, const Indexes &idx, bool raw, std::string &text, bool &no_word);
// The value as a JSON value: numbers as numbers, words and texts as strings
// (each byte of a text one character, so its bytes are read back whole).
int read_json(const Param &p, const Indexes &idx, bool raw, std::string &json);
// Whether set would take text; why says what it takes when not.
bool check_setting(const Param &p, const Indexes &idx, const char *text, bool raw, std::string &why);
// Writes a checked text: 0, or the store's code.
int write_setting(const Param &p, const Indexes &idx, const char *text, bool raw);
// What set takes, for list: the words, the range, or the encoding's form.
std::string allowed_text(const Param &p, bool raw);
// Empty when stored, the number p holds at idx, may be sent on; else why not
// (erased, outside its range, or a number without a word).
std::string stored_problem(const Param &p, const Indexes &idx, uint32_t stored);

// Names shown by list and help.
const char *store_name(const Param &p);
const char *encoding_name(const Param &p);
const char *index_name(const Param &p);
// "1..2", "1..16, 1..8", or "" for unindexed parameters, as shown.
std::string index_text(const Param &p);
bool is_number(const Param &p);

std::string json_string(const std::string &s);

// The one number reader of every value from outside: decimal digits only, at
// most max.
using vorn::base::read_number;

// Text for people: unprintable bytes as \xHH, a backslash as \\.
std::string printable_text(const uint8_t *bytes, size_t n);

} // namespace vorn::tool

#endif
