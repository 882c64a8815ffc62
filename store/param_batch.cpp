// The pending sets of a batch are two masks over the image rather than a list
// of patches: byte i becomes (old & keep[i]) | put[i]. A plain set clears keep
// and fills put; a bit edit (the XON/XOFF control word) keeps the bits it does
// not decide, so it lands on the image as it is at commit, beside whatever a
// concurrent writer changed there. Masks compose, so any number of sets fits
// in the same fixed 2 x 7020 bytes, and applying them in one pass is the same
// as applying every set in order.
//
// Each thread has its own batch and held image, in thread-local storage of
// plain bytes: no lock is needed between threads, and two threads' commits
// are serialised by the image lock like two processes' writes.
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

struct ThreadImage {
    unsigned depth;       // batch levels open
    unsigned holds;       // read snapshots open
    bool doomed;          // an inner abort: the outermost commit writes nothing
    bool pending;         // some set was recorded
    bool have_image;      // image holds the image as first read
    uint8_t keep[kImageSize];
    uint8_t put[kImageSize];
    uint8_t image[kImageSize];
};

thread_local ThreadImage t_image;

void clear_sets()
{
    memset(t_image.keep, 0xFF, sizeof t_image.keep);
    memset(t_image.put, 0, sizeof t_image.put);
    t_image.pending = t_image.doomed = false;
}

void release_image_if_unused()
{
    if (t_image.depth == 0 && t_image.holds == 0)
        t_image.have_image = false;
}

void record(uint32_t offset, const uint8_t *keep_bits, const uint8_t *put_bits, size_t len)
{
    for (size_t i = 0; i < len; i++) {
        t_image.keep[offset + i] &= keep_bits[i];
        t_image.put[offset + i] = static_cast<uint8_t>((t_image.put[offset + i] & keep_bits[i]) | put_bits[i]);
    }
    t_image.pending = true;
}

void apply(uint8_t *image, void *)
{
    for (size_t i = 0; i < kImageSize; i++)
        image[i] = static_cast<uint8_t>((image[i] & t_image.keep[i]) | t_image.put[i]);
}

// A child made by fork is another process and starts outside any batch: sets
// it makes must not vanish into a copy of its parent's pending changes. The
// child's one thread is the one that forked, so its state is the one to reset.
void after_fork_in_child()
{
    t_image.depth = t_image.holds = 0;
    t_image.pending = t_image.have_image = t_image.doomed = false;
}

pthread_once_t g_fork_hook_once = PTHREAD_ONCE_INIT;
void install_fork_hook() { (void)pthread_atfork(nullptr, nullptr, after_fork_in_child); }

} // namespace

void batch_begin()
{
    (void)pthread_once(&g_fork_hook_once, install_fork_hook);
    if (t_image.depth++ == 0)
        clear_sets();
}

int batch_commit()
{
    if (t_image.depth == 0) {
        set_status(EINVAL);
        return -1;
    }
    if (--t_image.depth > 0)
        return 0;
    int result = 0;
    set_status(0);
    if (t_image.doomed) {
        set_status(ECANCELED);
        result = -1;
    } else if (t_image.pending) {
        result = image_rewrite(apply, nullptr) ? 0 : -1;
    }
    clear_sets();
    release_image_if_unused();
    return result;
}

void batch_abort()
{
    if (t_image.depth == 0)
        return;
    if (--t_image.depth > 0) {
        t_image.doomed = true;
        return;
    }
    clear_sets();
    release_image_if_unused();
}

void image_hold_begin()
{
    (void)pthread_once(&g_fork_hook_once, install_fork_hook);
    t_image.holds++;
}

void image_hold_end()
{
    if (t_image.holds == 0)
        return;
    t_image.holds--;
    release_image_if_unused();
}

bool batch_read(uint32_t offset, void *dst, size_t len, bool *ok)
{
    if (t_image.depth == 0 && t_image.holds == 0)
        return false;
    // An image that could not be read is tried again by the next get.
    if (!t_image.have_image && !(t_image.have_image = image_load(t_image.image))) {
        *ok = false;
        return true;
    }
    uint8_t *out = static_cast<uint8_t *>(dst);
    if (t_image.depth == 0) {
        memcpy(out, t_image.image + offset, len);
    } else {
        for (size_t i = 0; i < len; i++) {
            size_t at = offset + i;
            out[i] = static_cast<uint8_t>((t_image.image[at] & t_image.keep[at]) | t_image.put[at]);
        }
    }
    set_status(0);
    *ok = true;
    return true;
}

bool batch_write(uint32_t offset, const void *src, size_t len, bool *ok)
{
    if (t_image.depth == 0)
        return false;
    const uint8_t *bytes = static_cast<const uint8_t *>(src);
    for (size_t i = 0; i < len; i++) {
        t_image.keep[offset + i] = 0;
        t_image.put[offset + i] = bytes[i];
    }
    t_image.pending = true;
    set_status(0);
    *ok = true;
    return true;
}

bool batch_modify(uint32_t offset, size_t len, FieldEdit edit, void *ctx, bool *ok)
{
    if (t_image.depth == 0)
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
    record(offset, from_ones, from_zeros, len);
    return true;
}

} // namespace vorn::store

VORN_EXPORT void vorn_batch_begin(void) { vorn::store::batch_begin(); }
VORN_EXPORT int vorn_batch_commit(void) { return vorn::store::batch_commit(); }
VORN_EXPORT void vorn_batch_abort(void) { vorn::store::batch_abort(); }
