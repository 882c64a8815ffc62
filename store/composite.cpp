#include "store/composite.h"

#include "store/param_batch.h"
#include "store/store_status.h"
#include "base/wait.h"
#include "store/uart_record.h"

namespace vorn::store {

ReadSnapshot::ReadSnapshot()
{
    image_hold_begin();
    uart_hold_begin();
}

ReadSnapshot::~ReadSnapshot()
{
    uart_hold_end();
    image_hold_end();
}

WriteBatch::WriteBatch() { batch_begin(); }

WriteBatch::~WriteBatch()
{
    if (open_)
        batch_commit();
}

int WriteBatch::commit()
{
    open_ = false;
    return batch_commit();
}

void WriteBatch::abort()
{
    open_ = false;
    batch_abort();
}

SharedDeadline::SharedDeadline() { vorn::base::shared_deadline_begin(); }

SharedDeadline::~SharedDeadline() { vorn::base::shared_deadline_end(); }

FirstFailure::FirstFailure() { set_status(0); }

FirstFailure::~FirstFailure()
{
    if (first_ != 0)
        set_status(first_);
}

int FirstFailure::note()
{
    int code = status();
    if (first_ == 0)
        first_ = code;
    return code;
}

} // namespace vorn::store
