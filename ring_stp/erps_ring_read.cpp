// Reading one ring, and walking the rings in the module's order.
#include "abi/export.h"
#include "ring_stp/erps_records.h"
#include "ring_stp/module_exchange.h"
#include "vorncfg/ring_stp.h"

#include <string.h>

namespace {

using namespace vorn::ring_stp;

// Fetches a ring through a local query keyed by the caller's ring_id, and overwrites the caller's
// record only on success. A walk can therefore pass the record just filled back to
// U_ErpsGetNextRing, until a module refusal gives U_ERR_RING_NOT_EXIST.
uint32_t read_ring(int option, ErpsRingRecord *record)
{
    ErpsRingQueryRecord query{};
    query.ring.ring_id = record->ring_id;
    if (uint32_t r = module_get(option, &query, sizeof query))
        return r;
    if (query.status != kStatusOk)
        return U_ERR_RING_NOT_EXIST;
    memcpy(record, &query.ring, sizeof query.ring);
    return U_ERR_NONE;
}

} // namespace

VORN_EXPORT uint32_t U_ErpsGetRing(ErpsRingRecord *record) { return read_ring(kGetRing, record); }

VORN_EXPORT uint32_t U_ErpsGetNextRing(ErpsRingRecord *record) { return read_ring(kGetNextRing, record); }
