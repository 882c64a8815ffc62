// The parameter image on flash: the one place every parameter-file accessor
// goes through.
#ifndef VORNCFG_STORE_PARAM_FILE_H
#define VORNCFG_STORE_PARAM_FILE_H

#include <stddef.h>
#include <stdint.h>

namespace vorn::store {

constexpr const char *kParamDir  = "/jffs2";
constexpr const char *kParamFile = "/jffs2/user_parameter.txt";
constexpr const char *kParamTemp = "/jffs2/user_parameter.txt.new";
constexpr const char *kParamLock = "/jffs2/user_parameter.txt.lock";
constexpr size_t kImageSize = 7020;

// Each of these sets the store status (store/store_status.h): 0, ERANGE for a
// range outside the image, or why the file could not be read or replaced.

// Copies len bytes at offset of the image into dst. Returns false when the
// range does not lie inside the image (dst untouched) or the file could not
// be read (dst all zeros). A missing file reads as zeros.
bool param_read(uint32_t offset, void *dst, size_t len);

// Replaces len bytes at offset of the image. Returns false when the range
// does not lie inside the image or the new image could not be put in place;
// the file then still holds the previous image (unless only the final sync of
// the directory failed: the new image is in place but may not survive a
// power cut).
bool param_write(uint32_t offset, const void *src, size_t len);

// Rewrites len bytes at offset in one locked read-modify-write: edit gets the
// field as currently stored and changes it in place, and no other writer can
// come between the read and the write. Returns as param_write does.
using FieldEdit = void (*)(uint8_t *field, size_t len, void *ctx);
bool param_modify(uint32_t offset, size_t len, FieldEdit edit, void *ctx);

// Inside a batch (store/param_batch.h) the three calls above work on the
// batch's pending bytes instead: a get sees them, a set records them, and an
// edit, run once on a field of zeros and once on a field of ones, is recorded
// as the bits it sets, clears and keeps. So an edit must decide every bit on
// its own (as setting or clearing flags does) and span at most 64 bytes;
// param_modify returns false, recording nothing, for a longer one.

// The whole image as stored now (missing bytes as zero), read without the lock.
// Returns false, with the store status saying why, when it could not be read.
bool image_load(uint8_t *image);

// One locked, safe rewrite of the whole image: edit changes the image as
// currently stored, in place. Returns as param_write does, and sets the
// store status. An edit that leaves a whole stored image as it is writes
// nothing and succeeds: every write below comes through here. When then is
// given, then(ctx) runs after the new image is in place (or found already
// there), still under the image lock; its errno (0: done) fails the rewrite
// with the image kept.
using ImageEdit = void (*)(uint8_t *image, void *ctx);
using ImageThen = int (*)(void *ctx);
bool image_rewrite(ImageEdit edit, void *ctx, ImageThen then = nullptr);

} // namespace vorn::store

#endif
