#include "tools/outcome.h"

#include "tools/value_text.h"
#include "vorncfg/ring_stp.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace vorn::tool {

const char kExitHelp[] =
    "exit status:\n"
    "  0  done (set: stored; import: the whole file understood and every\n"
    "     importable item stored; diff: no difference)\n"
    "  1  refused, nothing written or sent: unknown name, index or value out\n"
    "     of its rule, a damaged configuration file, stored items erased or\n"
    "     out of range; or the protocol module refused the operation;\n"
    "     diff: differences listed\n"
    "  2  usage error: unknown command or option, wrong arguments\n"
    "  3  a store, a file or a stored item could not be read or written (the\n"
    "     message says why; for import and defaults what was written); diff:\n"
    "     FILE cannot be read or is not a whole configuration file\n";

namespace {

bool g_json = false;
std::string g_errors;
// A separate flag, because g_result starts at 0 and could not show by itself whether a code was
// noted.
bool g_have_result = false;
uint32_t g_result = 0;

void vcomplain(const char *format, va_list args)
{
    // A message longer than 1023 characters is cut here, and both outputs get the same cut text.
    char text[1024];
    vsnprintf(text, sizeof text, format, args);
    fprintf(stderr, "vorncfg: %s\n", text);
    // Several messages join into one string: "a" followed by "b" is kept as "a; b".
    g_errors += (g_errors.empty() ? "" : "; ") + std::string(text);
}

} // namespace

void set_json_output(bool on) { g_json = on; }
bool json_output() { return g_json; }

void complain(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vcomplain(format, args);
    va_end(args);
}

int fail(int status, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vcomplain(format, args);
    va_end(args);
    return status;
}

int usage(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vcomplain(format, args);
    va_end(args);
    fputs("Try 'vorncfg help'.\n", stderr);
    return kUsage;
}

void note_module_result(uint32_t code)
{
    // A later call replaces the earlier code, so the JSON object carries the last one noted.
    g_have_result = true;
    g_result = code;
}

void print_json_failure(int status)
{
    // A failing status without a message prints nothing: import --check returns kRefused that way
    // after printing its own object.
    if (!g_json || status == kOk || g_errors.empty())
        return;
    printf("{\"error\":%s,\"code\":%d", json_string(g_errors).c_str(), status);
    if (g_have_result)
        printf(",\"result\":%u", g_result);
    printf("}\n");
}

std::string result_text(uint32_t code)
{
    // The library's table leaves the transport results and a few of the
    // module's without a text.
    switch (code) {
    case U_ERR_SOCKET: return "the socket to the protocol module could not be opened";
    case U_ERR_SET_REFUSED: return "the protocol module refused the set request";
    case U_ERR_GET_REFUSED: return "the protocol module refused the get request";
    case U_ERR_STP_PORT: return "no such spanning-tree port";
    case U_ERR_MODULE_STATUS_15: return "the protocol module refused the ring-state change (status 15)";
    case U_ERR_BH_INTERVAL_STEP: return "the heartbeat interval is not a multiple of 10 ms";
    case U_ERR_BH_INTERVAL_RANGE: return "the heartbeat interval is out of range";
    default: break;
    }
    const char *text = U_ErrGetMsg(static_cast<uint16_t>(code));
    // The library's catch-all text says nothing about which code came back, so the number is given
    // instead.
    if (text == nullptr || strcmp(text, "unknown error") == 0)
        return "result " + std::to_string(code) + " without a text";
    return text;
}

const char *store_error_text(int code)
{
    if (code == ETIMEDOUT)
        return "the device or file did not answer within the store's wait";
    return strerror(code);
}

} // namespace vorn::tool
