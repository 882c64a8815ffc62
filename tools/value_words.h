// Values as the configuration text writes them: words where the file has
// words (baud rates, parity, modes...), "0x11" where it has a hexadecimal
// byte, numbers inside the rule table's min..max. --raw keeps the stored
// numbers of value_text.h.
#ifndef VORNCFG_TOOLS_VALUE_WORDS_H
#define VORNCFG_TOOLS_VALUE_WORDS_H

#include "tools/accessor_calls.h"

#include <string>

namespace vorn::tool {

// Reads text into v for the value of p at idx (stored indexes). False with
// why (the allowed values) when the text is not one of them.
bool parse_setting(const store::Param &p, const unsigned idx[2], const char *text, bool raw, Value &v,
                   std::string &why);
// The value as get prints it; a stored number without a word is shown with
// a note.
std::string format_setting(const store::Param &p, const unsigned idx[2], const Value &v, bool raw);
// The same as a JSON value.
std::string json_setting(const store::Param &p, const unsigned idx[2], const Value &v, bool raw);
// What set takes, for list: the words, the range, or the encoding's form.
std::string allowed_text(const store::Param &p, bool raw);
// Empty when the stored value may be sent on; else why not (erased, or
// outside its rule's range).
std::string stored_problem(const store::Param &p, const unsigned idx[2], const Value &v);

} // namespace vorn::tool

#endif
