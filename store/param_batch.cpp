// The pending sets of a batch are two masks over the image rather than a list
// of patches: byte i becomes (old & keep[i]) | put[i]. A plain set clears keep
// and fills put; a bit edit (the XON/XOFF control word) keeps the bits it does
// not decide, so it lands on the image as it is at commit, beside whatever a
// concurrent writer changed there. Masks compose, so any number of sets fits
// in the same fixed 2 x 7020 bytes, and applying them in one pass is the same
// as applying every set in order.
//
// Each thread has its own batch and held image: no lock is needed between
// threads, and two threads' commits are serialised by the image lock like two
// processes' writes. The two masks and the image as first read (3 x 7020
// bytes), with the batch's kept files, are the heap's, taken when the thread
// opens its first batch or hold and given back when its last one ends, or by
// a key destructor when the thread ends inside one: a thread that never opens
// one carries only the counts below. The heap rather than a fixed pool of images: a pool would be
// paid by every process that links the library, batching or not, and would
// refuse a batch to one thread more than its slots while memory is free.
#include "store/param_batch.h"

#include "store/composite.h"
#include "store/store_status.h"

#include "abi/export.h"
#include "vorncfg/store.h"

#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

namespace vorn::store {

namespace {

// A bit edit is recorded by running it on all-zero and all-one fields, so it
// must be a field's width at most; the control word is two bytes.
constexpr size_t kMaxEdit = 64;

struct KeptFile {
    FileWrite write;
    const char *path;
    char text[kFileText];
};

struct Images {
    bool doomed;     // an inner abort: the outermost commit writes nothing
    bool pending;    // some set was recorded
    bool have_image; // image holds the image as first read
    size_t files;    // files kept for the commit
    WalkMark walk;
    uint8_t keep[kImageSize];
    uint8_t put[kImageSize];
    uint8_t image[kImageSize];
    KeptFile file[kMaxFiles];
};

struct ThreadBatch {
    // Null while nothing is open, and for batches and holds whose opening
    // found no memory: each of their gets and sets then fails with ENOMEM,
    // and so does the commit, so such a batch writes nothing.
    Images *images;
    unsigned depth; // batch levels open
    unsigned holds; // read snapshots open
};

thread_local ThreadBatch t_batch;

pthread_key_t g_images_key;
bool g_have_key;

void give_back_at_thread_end(void *images)
{
    free(images);
    t_batch = ThreadBatch{};
}

// A child made by fork is another process and starts outside any batch: sets
// it makes must not vanish into a copy of its parent's pending changes. The
// child's one thread is the one that forked, so its state is the one to reset.
void after_fork_in_child()
{
    if (t_batch.images) {
        (void)pthread_setspecific(g_images_key, nullptr);
        free(t_batch.images);
    }
    t_batch = ThreadBatch{};
}

pthread_once_t g_set_up_once = PTHREAD_ONCE_INIT;
void set_up()
{
    g_have_key = pthread_key_create(&g_images_key, give_back_at_thread_end) == 0;
    (void)pthread_atfork(nullptr, nullptr, after_fork_in_child);
}

// Called as the thread's first batch or hold opens.
void take_images()
{
    (void)pthread_once(&g_set_up_once, set_up);
    Images *images = g_have_key ? static_cast<Images *>(malloc(sizeof(Images))) : nullptr;
    if (images && pthread_setspecific(g_images_key, images) != 0) {
        free(images);
        images = nullptr;
    }
    if (images) {
        images->have_image = false;
        images->walk = WalkMark{};
    }
    t_batch.images = images;
}

bool nothing_open() { return t_batch.depth == 0 && t_batch.holds == 0; }

void give_back_if_unused()
{
    if (!nothing_open() || !t_batch.images)
        return;
    (void)pthread_setspecific(g_images_key, nullptr);
    free(t_batch.images);
    t_batch.images = nullptr;
}

void clear_sets(Images *b)
{
    memset(b->keep, 0xFF, sizeof b->keep);
    memset(b->put, 0, sizeof b->put);
    b->pending = b->doomed = false;
    b->files = 0;
}

void record(Images *b, uint32_t offset, const uint8_t *keep_bits, const uint8_t *put_bits, size_t len)
{
    for (size_t i = 0; i < len; i++) {
        b->keep[offset + i] &= keep_bits[i];
        b->put[offset + i] = static_cast<uint8_t>((b->put[offset + i] & keep_bits[i]) | put_bits[i]);
    }
    b->pending = true;
}

void apply(uint8_t *image, void *images)
{
    const Images *b = static_cast<const Images *>(images);
    for (size_t i = 0; i < kImageSize; i++)
        image[i] = static_cast<uint8_t>((image[i] & b->keep[i]) | b->put[i]);
}

// Run under the image lock once the new image is in place.
int write_files(void *images)
{
    const Images *b = static_cast<const Images *>(images);
    for (size_t i = 0; i < b->files; i++)
        if (int err = b->file[i].write(b->file[i].path, b->file[i].text))
            return err;
    return 0;
}

// The images of an open batch or hold; without them the call fails.
Images *images_or_fail(bool *ok)
{
    if (!t_batch.images) {
        set_status(ENOMEM);
        *ok = false;
    }
    return t_batch.images;
}

} // namespace

void batch_begin()
{
    close_left_walk();
    if (nothing_open())
        take_images();
    if (t_batch.depth++ == 0 && t_batch.images)
        clear_sets(t_batch.images);
    set_status(t_batch.images ? 0 : ENOMEM);
}

int batch_commit()
{
    if (t_batch.depth == 0) {
        set_status(EINVAL);
        return -1;
    }
    if (--t_batch.depth > 0)
        return 0;
    Images *b = t_batch.images;
    int result = 0;
    set_status(0);
    if (!b) {
        set_status(ENOMEM);
        result = -1;
    } else if (b->doomed) {
        set_status(ECANCELED);
        result = -1;
    } else if (b->pending || b->files > 0) {
        result = image_rewrite(apply, b, write_files) ? 0 : -1;
    }
    give_back_if_unused();
    return result;
}

void batch_abort()
{
    if (t_batch.depth == 0)
        return;
    if (--t_batch.depth > 0) {
        if (t_batch.images)
            t_batch.images->doomed = true;
        return;
    }
    give_back_if_unused();
}

int file_with_image(FileWrite write, const char *path, const char *text)
{
    if (t_batch.depth == 0)
        return write(path, text);
    Images *b = t_batch.images;
    if (!b)
        return ENOMEM;
    size_t len = strlen(text);
    if (len >= kFileText)
        return ENAMETOOLONG;
    size_t at = 0;
    while (at < b->files && strcmp(b->file[at].path, path) != 0)
        at++;
    if (at == kMaxFiles)
        return ENOSPC;
    if (at == b->files)
        b->files++;
    b->file[at].write = write;
    b->file[at].path = path;
    memcpy(b->file[at].text, text, len + 1);
    return 0;
}

void image_hold_begin()
{
    if (nothing_open())
        take_images();
    t_batch.holds++;
}

void image_hold_end()
{
    if (t_batch.holds == 0)
        return;
    t_batch.holds--;
    give_back_if_unused();
}

unsigned image_holds() { return t_batch.holds; }

void image_holds_end_to(unsigned depth)
{
    while (t_batch.holds > depth)
        image_hold_end();
}

WalkMark *walk_mark() { return t_batch.images ? &t_batch.images->walk : nullptr; }

bool batch_read(uint32_t offset, void *dst, size_t len, bool *ok)
{
    if (nothing_open())
        return false;
    Images *b = images_or_fail(ok);
    if (!b)
        return true;
    // An image that could not be read is tried again by the next get.
    if (!b->have_image && !(b->have_image = image_load(b->image))) {
        *ok = false;
        return true;
    }
    uint8_t *out = static_cast<uint8_t *>(dst);
    if (t_batch.depth == 0) {
        memcpy(out, b->image + offset, len);
    } else {
        for (size_t i = 0; i < len; i++) {
            size_t at = offset + i;
            out[i] = static_cast<uint8_t>((b->image[at] & b->keep[at]) | b->put[at]);
        }
    }
    set_status(0);
    *ok = true;
    return true;
}

bool batch_write(uint32_t offset, const void *src, size_t len, bool *ok)
{
    if (t_batch.depth == 0)
        return false;
    Images *b = images_or_fail(ok);
    if (!b)
        return true;
    const uint8_t *bytes = static_cast<const uint8_t *>(src);
    for (size_t i = 0; i < len; i++) {
        b->keep[offset + i] = 0;
        b->put[offset + i] = bytes[i];
    }
    b->pending = true;
    set_status(0);
    *ok = true;
    return true;
}

bool batch_modify(uint32_t offset, size_t len, FieldEdit edit, void *ctx, bool *ok)
{
    if (t_batch.depth == 0)
        return false;
    Images *b = images_or_fail(ok);
    if (!b)
        return true;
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
    record(b, offset, from_ones, from_zeros, len);
    return true;
}

} // namespace vorn::store

VORN_EXPORT void vorn_batch_begin(void) { vorn::store::batch_begin(); }
VORN_EXPORT int vorn_batch_commit(void) { return vorn::store::batch_commit(); }
VORN_EXPORT void vorn_batch_abort(void) { vorn::store::batch_abort(); }
