// Module statuses to result codes, one table per kind of ERPS operation.
#ifndef VORN_RING_STP_ERPS_STATUS_H
#define VORN_RING_STP_ERPS_STATUS_H

#include "ring_stp/erps_records.h"

#include <stddef.h>
#include <stdint.h>

namespace vorn::ring_stp {

struct StatusCode {
    uint32_t status;
    uint32_t code;
};

// A status the table does not name is the generic refusal.
template <size_t N> uint32_t mapped(uint32_t status, const StatusCode (&table)[N])
{
    if (status == kStatusOk)
        return U_ERR_NONE;
    for (const StatusCode &row : table)
        if (row.status == status)
            return row.code;
    return U_ERR_GENERIC;
}

// Every refusal a whole ring write or a ring-state change can meet.
constexpr StatusCode kRingStateCodes[] = {
    {kStatusNoRing, U_ERR_RING_NOT_EXIST},       {kStatusOtherRingPort, U_ERR_PORT_IN_OTHER_RING},
    {kStatusOwnerNoRpl, U_ERR_RPL_PORT_REQUIRED}, {kStatusRingPortMissing, U_ERR_RING_PORT_MISSING},
    {kStatusNoVlan, U_ERR_VLAN_NOT_EXIST},        {kStatusPortInTrunk, U_ERR_PORT_IN_TRUNK},
    {kStatusNoTrunk, U_ERR_TRUNK_NOT_EXIST},      {kStatusChannelIsRpl, U_ERR_CHANNEL_IS_RPL},
    {kStatus15, U_ERR_MODULE_STATUS_15},
};

} // namespace vorn::ring_stp

#endif
