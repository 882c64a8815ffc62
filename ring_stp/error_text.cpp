// Texts of the ring and spanning-tree result codes, as users see them.
#include "abi/export.h"
#include "vorncfg/ring_stp.h"

#include <stdint.h>
#include <stdio.h>

namespace vorn::ring_stp {
namespace {

// Turns a result code into a fixed English text by scanning a table, with one shared fallback for
// codes that have no row. The returned strings are constants that live as long as the program, so
// callers must neither free nor change them.
constexpr const char kUnknown[] = "unknown error";

// Each row carries its own code, so gaps in the numbering need no filler and the rows' order does
// not affect the lookup.
struct CodeText {
    uint16_t code;
    const char *text;
};

// Codes absent here (transport failures, yes/no answers and the few codes
// that never got a text) read as "unknown error".
constexpr CodeText kTexts[] = {
    {0, "no error"},
    {72, "Error"},
    {73, "The ring does not exist"},
    {75, "The RPL port must be specified, when the node is the ring owner"},
    {76, "The specified port is already used in the other ring port"},
    {77, "The ring port is not specified"},
    {78, "The guard timer is in steps of 10 ms"},
    {79, "The holdoff timer is in steps of 100 ms"},
    {80, "The RAPS VLAN is existence"},
    {81, "The ring table is full"},
    {82, "The VLAN does not exist"},
    {83, "The ring is enabled"},
    {84, "The VLAN is used by the ring"},
    {85, "The trunk is used by the ring"},
    {86, "The port is used by the ring"},
    {87, "The port is used by the trunk"},
    {88, "The trunk does not exist"},
    {89, "The virtual channel is the RPL port"},
    {90, "The ERPS is enabled"},
    {91, "STP is enabled"},
    {92, "The RAPS VLAN ID is invalid"},
    {95, "Guard timer is invalid"},
    {96, "Holdoff timer is invalid"},
    {97, "WTR timer is invalid"},
    {98, "MEL is invalid"},
    {99, "The port number is invalid"},
    {100, "It is not supported more than one virtual channel"},
    {101, "DIP Switch Control is enabled now. Please disable DIP Switch Control to enable ERPS config."},
};

} // namespace
} // namespace vorn::ring_stp

VORN_EXPORT const char *U_ErrGetMsg(uint16_t code)
{
    // The first matching row wins, so a second row with the same code would never be reached. Code
    // 74 has no row and falls through to kUnknown.
    for (const auto &row : vorn::ring_stp::kTexts)
        if (row.code == code)
            return row.text;
    return vorn::ring_stp::kUnknown;
}

VORN_EXPORT void U_ErrPrintMsg(uint16_t code)
{
    // Goes to standard output. Code 73 prints "Error #73: The ring does not exist", and success is
    // worded the same way: "Error #0: no error".
    printf("Error #%d: %s\n", static_cast<int>(code), U_ErrGetMsg(code));
}
