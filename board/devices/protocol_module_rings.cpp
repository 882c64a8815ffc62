// The ERPS options of the simulated protocol module (1218-1230): every row
// with its exact record length and where its module status sits. A row
// without a `serve` is accepted and modelled by nothing yet: a set answers
// status 0 and changes nothing, a get answers zeros after the key.
#include "board/devices/protocol_module.h"

namespace vorn::board::module {
namespace {

constexpr Direction S = Direction::set;
constexpr Direction G = Direction::get;

// ---- ERPS: the ring table's behaviour goes in these rows --------------
const Option kRows[] = {
    //  option dir len key status serve
    {1218, S,  8, 0,  4, nullptr}, // global state: value, status
    {1219, S, 30, 2, 26, nullptr}, // ring fields: ring, fields, select mask, status
    {1220, S,  7, 2,  3, nullptr}, // ring create/delete: VLAN, action, status
    {1221, S,  8, 0, -1, nullptr}, // log state
    {1222, S,  8, 0, -1, nullptr}, // SunRing state
    {1223, S,  8, 0, -1, nullptr}, // Uerps state
    {1224, S,  8, 0, -1, nullptr}, // heartbeat interval
    {1218, G,  1, 0, -1, nullptr}, // global state
    {1219, G, 37, 2, 33, nullptr}, // ring
    {1220, G, 37, 2, 33, nullptr}, // next ring
    {1222, G,  8, 0, -1, nullptr}, // VLAN used
    {1223, G,  8, 0, -1, nullptr}, // ports used
    {1224, G,  1, 0, -1, nullptr}, // ERPS enabled
    {1225, G, 30, 2, 26, nullptr}, // ring configuration check
    {1226, G,  8, 0, -1, nullptr}, // log state
    {1228, G,  8, 0, -1, nullptr}, // SunRing state
    {1229, G,  8, 0, -1, nullptr}, // Uerps state
    {1230, G,  8, 0, -1, nullptr}, // heartbeat interval
};

} // namespace

const OptionTable kRingOptions = {kRows, sizeof kRows / sizeof kRows[0]};

void fresh_rings(State &) {}

} // namespace vorn::board::module
