// The pending sets of a batch are two masks over the image rather than a list
// of patches: byte i becomes (old & keep[i]) | put[i]. A plain set clears keep
// and fills put; a bit edit (the XON/XOFF control word) keeps the bits it does
// not decide, so it lands on the image as it is at commit, beside whatever a
// concurrent writer changed there. Masks compose, so any number of sets fits
// in the same fixed 2 x 7020 bytes, and applying them in one pass is the same
// as applying every set in order.
#include "store/param_batch.h"

#include "store/store_status.h"

#include "abi/export.h"
#include "vorncfg/store.h"

#include <errno.h>
#include <pthread.h>
#include <string.h>

namespace vorn::store {

namespace {

// A bit edit is recorded by running it on all-zero and all-one fields, so it
// must be a field's width at most; the control word is two bytes.
constexpr size_t kMaxEdit = 64;

struct Batch {
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    unsigned depth = 0;
    bool doomed = false;  // an inner abort: the outermost commit writes nothing
    bool pending = false; // some set was recorded
    bool have_snapshot = false;
    uint8_t keep[kImageSize];
    uint8_t put[kImageSize];
    uint8_t snapshot[kImageSize]; // the image at the batch's first get

    void clear()
    {
        memset(keep, 0xFF, sizeof keep);
        memset(put, 0, sizeof put);
        pending = have_snapshot = doomed = false;
    }
    void record(uint32_t offset, const uint8_t *keep_bits, const uint8_t *put_bits, size_t len)
    {
        for (size_t i = 0; i < len; i++) {
            keep[offset + i] &= keep_bits[i];
            put[offset + i] = static_cast<uint8_t>((put[offset + i] & keep_bits[i]) | put_bits[i]);
        }
        pending = true;
    }
};

Batch g_batch;

void apply(uint8_t *image, void *)
{
    for (size_t i = 0; i < kImageSize; i++)
        image[i] = static_cast<uint8_t>((image[i] & g_batch.keep[i]) | g_batch.put[i]);
}

// A child made by fork is another process and starts outside any batch: sets
// it makes must not vanish into a copy of its parent's pending changes. The
// mutex is held across the fork so that the child's copy is never mid-change.
void before_fork() { pthread_mutex_lock(&g_batch.mutex); }
void after_fork_in_parent() { pthread_mutex_unlock(&g_batch.mutex); }
void after_fork_in_child()
{
    g_batch.depth = 0;
    g_batch.pending = g_batch.have_snapshot = g_batch.doomed = false;
    pthread_mutex_unlock(&g_batch.mutex);
}

// The batch's lock as a scope. pthread, not std::mutex: the library needs
// nothing of the C++ runtime at run time.
class Hold {
public:
    Hold() { pthread_mutex_lock(&g_batch.mutex); }
    ~Hold() { pthread_mutex_unlock(&g_batch.mutex); }
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;
};

pthread_once_t g_fork_hooks = PTHREAD_ONCE_INIT;

void install_fork_hooks() { pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child); }

} // namespace

void batch_begin()
{
    pthread_once(&g_fork_hooks, install_fork_hooks);
    Hold hold;
    if (g_batch.depth++ == 0)
        g_batch.clear();
}

int batch_commit()
{
    Hold hold;
    if (g_batch.depth == 0) {
        set_status(EINVAL);
        return -1;
    }
    if (--g_batch.depth > 0)
        return 0;
    int result = 0;
    set_status(0);
    if (g_batch.doomed) {
        set_status(ECANCELED);
        result = -1;
    }
    else if (g_batch.pending)
        result = image_rewrite(apply, nullptr) ? 0 : -1;
    g_batch.clear();
    return result;
}

void batch_abort()
{
    Hold hold;
    if (g_batch.depth == 0)
        return;
    if (--g_batch.depth > 0)
        g_batch.doomed = true;
    else
        g_batch.clear();
}

bool batch_read(uint32_t offset, void *dst, size_t len, bool *ok)
{
    Hold hold;
    if (g_batch.depth == 0)
        return false;
    // A snapshot that could not be read is tried again by the next get.
    if (!g_batch.have_snapshot && !(g_batch.have_snapshot = image_load(g_batch.snapshot))) {
        *ok = false;
        return true;
    }
    uint8_t *out = static_cast<uint8_t *>(dst);
    for (size_t i = 0; i < len; i++) {
        size_t at = offset + i;
        out[i] = static_cast<uint8_t>((g_batch.snapshot[at] & g_batch.keep[at]) | g_batch.put[at]);
    }
    set_status(0);
    *ok = true;
    return true;
}

bool batch_write(uint32_t offset, const void *src, size_t len, bool *ok)
{
    Hold hold;
    if (g_batch.depth == 0)
        return false;
    const uint8_t *bytes = static_cast<const uint8_t *>(src);
    for (size_t i = 0; i < len; i++) {
        g_batch.keep[offset + i] = 0;
        g_batch.put[offset + i] = bytes[i];
    }
    g_batch.pending = true;
    set_status(0);
    *ok = true;
    return true;
}

bool batch_modify(uint32_t offset, size_t len, FieldEdit edit, void *ctx, bool *ok)
{
    Hold hold;
    if (g_batch.depth == 0)
        return false;
    bool fits = len <= kMaxEdit;
    *ok = fits;
    set_status(fits ? 0 : EINVAL);
    if (!fits)
        return true;
    uint8_t from_zeros[kMaxEdit] = {}, from_ones[kMaxEdit];
    memset(from_ones, 0xFF, len);
    edit(from_zeros, len, ctx);
    edit(from_ones, len, ctx);
    // Bits the edit turns on from zero are set; bits it keeps on from one are
    // kept (or set, which the put mask then decides); the rest are cleared.
    g_batch.record(offset, from_ones, from_zeros, len);
    return true;
}

} // namespace vorn::store

VORN_EXPORT void vorn_batch_begin(void) { vorn::store::batch_begin(); }
VORN_EXPORT int vorn_batch_commit(void) { return vorn::store::batch_commit(); }
VORN_EXPORT void vorn_batch_abort(void) { vorn::store::batch_abort(); }
