#include "store/composite.h"

#include "store/param_batch.h"
#include "store/store_status.h"
#include "base/wait.h"
#include "store/uart_record.h"

#include <stdint.h>

namespace vorn::store {

namespace {

void end_walk_scopes(WalkMark *mark)
{
    // Ending the last image hold gives the mark's block back.
    WalkMark walk = *mark;
    *mark = WalkMark{};
    uart_holds_end_to(walk.uart_holds);
    image_holds_end_to(walk.image_holds);
    vorn::base::shared_deadline_end_to(walk.deadlines);
}

// Its own frame: below every frame of its callers.
__attribute__((noinline)) uintptr_t this_frame()
{
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

} // namespace

void close_left_walk()
{
    WalkMark *mark = walk_mark();
    if (mark && mark->visitor_frame != 0 && this_frame() > mark->visitor_frame)
        end_walk_scopes(mark);
}

WalkScopes::WalkScopes()
{
    close_left_walk();
    WalkMark before{true, 0, vorn::base::shared_deadline_depth(), image_holds(), uart_holds()};
    vorn::base::shared_deadline_begin();
    image_hold_begin();
    uart_hold_begin();
    WalkMark *mark = walk_mark();
    outermost_ = mark && !mark->open;
    if (outermost_)
        *mark = before;
}

WalkScopes::~WalkScopes()
{
    WalkMark *mark = walk_mark();
    if (outermost_) {
        if (mark && mark->open) // not already ended as left
            end_walk_scopes(mark);
        return;
    }
    uart_hold_end();
    image_hold_end();
    vorn::base::shared_deadline_end();
}

void WalkScopes::visiting(const void *frame)
{
    WalkMark *mark = walk_mark();
    if (outermost_ && mark)
        mark->visitor_frame = reinterpret_cast<uintptr_t>(frame);
}

void WalkScopes::visited()
{
    WalkMark *mark = walk_mark();
    if (outermost_ && mark)
        mark->visitor_frame = 0;
}

ReadSnapshot::ReadSnapshot()
{
    close_left_walk();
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
    // Cleared before committing, so the destructor does not commit a second time, even when this
    // commit fails.
    open_ = false;
    return batch_commit();
}

void WriteBatch::abort()
{
    open_ = false;
    batch_abort();
}

SharedDeadline::SharedDeadline()
{
    close_left_walk();
    vorn::base::shared_deadline_begin();
}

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
