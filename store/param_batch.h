// A batch gathers the parameter-image sets of a sequence of calls into one
// image write. While a batch is open, param_write and param_modify record
// their bytes instead of writing, and param_read sees them; the outermost
// commit applies them all to the image as it is then, under the image lock,
// in one safe write. A batch is the calling thread's (see vorncfg/store.h):
// other threads' sets go to the image at once.
//
// A held image (a read snapshot, store/composite.h) answers every param_read
// of the thread from the image as the thread first read it inside the hold;
// inside a batch the batch's own first get freezes it in the same way.
#ifndef VORNCFG_STORE_PARAM_BATCH_H
#define VORNCFG_STORE_PARAM_BATCH_H

#include "store/param_file.h"

#include <stddef.h>
#include <stdint.h>

namespace vorn::store {

void batch_begin();
// 0 once the outermost commit wrote (or had nothing to write), and for an
// inner commit; -1 when the write failed, when an inner abort doomed the
// batch, or when no batch was open. On -1 the image holds what it held,
// unless a file of the batch (store/composite.h) failed after the image was in place.
int batch_commit();
void batch_abort();

// Holds nest; the image is released when the last hold and the batch end.
void image_hold_begin();
void image_hold_end();
// The holds open now, and ends them down to depth (a walk left by longjmp).
unsigned image_holds();
void image_holds_end_to(unsigned depth);

// The thread's outermost walk (store/composite.h WalkScopes): the depths of
// the scopes before it began, and while its visitor runs the frame that calls
// it (0 otherwise). It lives in the block of the walk's own hold, so that a
// thread pays for it only while it holds an image; null while it holds none.
struct WalkMark {
    bool open;
    uintptr_t visitor_frame;
    unsigned deadlines, image_holds, uart_holds;
};
WalkMark *walk_mark();

// The hooks of param_file.cpp. Each returns false, doing nothing, when no
// batch (for a read: neither batch nor hold) is open, and the caller then
// goes to the image itself; otherwise *ok is the call's result, and the store
// status says why when it is false.
bool batch_read(uint32_t offset, void *dst, size_t len, bool *ok);
bool batch_write(uint32_t offset, const void *src, size_t len, bool *ok);
bool batch_modify(uint32_t offset, size_t len, FieldEdit edit, void *ctx, bool *ok);

} // namespace vorn::store

#endif
