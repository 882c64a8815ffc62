// A batch gathers the parameter-image sets of a sequence of calls into one
// image write. While a batch is open, param_write and param_modify record
// their bytes instead of writing, and param_read sees them; the outermost
// commit applies them all to the image as it is then, under the image lock,
// in one safe write. The batch is the process's (see vorncfg/store.h).
#ifndef VORNCFG_STORE_PARAM_BATCH_H
#define VORNCFG_STORE_PARAM_BATCH_H

#include "store/param_file.h"

#include <stddef.h>
#include <stdint.h>

namespace vorn::store {

void batch_begin();
// 0 once the outermost commit wrote (or had nothing to write), and for an
// inner commit; -1 when the write failed, when an inner abort doomed the
// batch, or when no batch was open. On -1 the image holds what it held.
int batch_commit();
void batch_abort();

// The hooks of param_file.cpp. Each returns false, doing nothing, when no
// batch is open, and the caller then goes to the image itself.
bool batch_read(uint32_t offset, void *dst, size_t len);
bool batch_write(uint32_t offset, const void *src, size_t len, bool *ok);
bool batch_modify(uint32_t offset, size_t len, FieldEdit edit, void *ctx, bool *ok);

// One batch for a composite operation of the library: it commits when the
// scope ends unless commit() or abort() ended it first.
class BatchScope {
public:
    BatchScope() { batch_begin(); }
    ~BatchScope()
    {
        if (open_)
            batch_commit();
    }
    int commit()
    {
        open_ = false;
        return batch_commit();
    }
    void abort()
    {
        open_ = false;
        batch_abort();
    }
    BatchScope(const BatchScope &) = delete;
    BatchScope &operator=(const BatchScope &) = delete;

private:
    bool open_ = true;
};

} // namespace vorn::store

#endif
