// How every vorncfg command ends: the one set of exit statuses, the failure
// message on standard error (and, with --json, as an object on standard
// output), and the words for the protocol module's result codes.
#ifndef VORNCFG_TOOLS_OUTCOME_H
#define VORNCFG_TOOLS_OUTCOME_H

#include <stdint.h>

#include <string>

namespace vorn::tool {

enum Exit : int {
    kOk = 0,      // done; diff: no difference
    kRefused = 1, // refused before anything was written or sent, a module refusal; diff: differences
    kUsage = 2,   // unknown command or option, wrong arguments: nothing done
    kStore = 3,   // a store, a file or the stored items could not be read or written
};

// The exit statuses as `vorncfg help` and the manual give them.
extern const char kExitHelp[];

void set_json_output(bool on);
bool json_output();

// "vorncfg: MESSAGE" on standard error; the message is kept for the JSON
// failure object. fail() returns status, so a command ends with it.
__attribute__((format(printf, 2, 3))) int fail(int status, const char *format, ...);
__attribute__((format(printf, 1, 2))) void complain(const char *format, ...);
// A usage error: the message and a pointer to the help.
__attribute__((format(printf, 1, 2))) int usage(const char *format, ...);

// With --json and a failure reported: {"error": MESSAGE, "code": STATUS} on
// standard output (the module's result code, if any, as "result").
void print_json_failure(int status);
void note_module_result(uint32_t code);

// Why a store failed, from vorn_store_status()'s code: strerror's words,
// except for a wait that ran out, which no connection timed.
const char *store_error_text(int code);

// A module result code in words, the library's text where it has one.
std::string result_text(uint32_t code);

} // namespace vorn::tool

#endif
