// The scopes of a composite operation: one that reaches a store many times
// (factory defaults, export, import, the apply and start-up routines, the
// network summary). Code outside the store layer takes the store only through
// these and the exported accessors.
//
// Each scope is the calling thread's, nests, and ends with its C++ scope.
#ifndef VORNCFG_STORE_COMPOSITE_H
#define VORNCFG_STORE_COMPOSITE_H

#include <stddef.h>

namespace vorn::store {

// The parameter image and the serial-module record as the thread first reads
// them inside the scope answer every read of the scope, so one operation sees
// one state even while another program writes. Inside a batch the reads also
// see the batch's sets. It never writes or commits, and neither its start nor
// its end changes the store status.
class ReadSnapshot {
public:
    ReadSnapshot();
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;
};

// The parameter-file sets of the scope are kept and written in one safe image
// write (vorn_batch_begin/commit): at commit(), or when the scope ends
// unless commit() or abort() ended it first.
class WriteBatch {
public:
    WriteBatch();
    ~WriteBatch();
    // 0 when the image holds the sets (or an enclosing batch will write
    // them), -1 when nothing of them was written; the status says why.
    int commit();
    void abort();
    WriteBatch(const WriteBatch &) = delete;
    WriteBatch &operator=(const WriteBatch &) = delete;

private:
    bool open_ = true;
};

// Every store wait of the scope (device and file opens, the write lock)
// ends by one moment, VORN_STORE_WAIT_MS after the outermost scope began: an
// operation of thirty accesses to a missing EEPROM reports within one wait,
// not thirty.
class SharedDeadline {
public:
    SharedDeadline();
    ~SharedDeadline();
    SharedDeadline(const SharedDeadline &) = delete;
    SharedDeadline &operator=(const SharedDeadline &) = delete;
};

// Keeps the first failure among the scope's accesses. The scope starts with
// the store status cleared; note() after an access keeps its status when it is
// the first that is not 0. At scope end the first failure is left in the
// store status (a later success does not hide it); without one the status is
// that of the last access.
class FirstFailure {
public:
    FirstFailure();
    ~FirstFailure();
    // The status of the access just made (0: it landed).
    int note();
    // The first failure so far, 0 for none.
    int first() const { return first_; }
    FirstFailure(const FirstFailure &) = delete;
    FirstFailure &operator=(const FirstFailure &) = delete;

private:
    int first_ = 0;
};

// The scopes of vorn_import_walk: a shared deadline and a read snapshot, whose
// end may never run, as the walk's visitor may leave by longjmp (or by an
// exception through frames built without unwinding), so that no code of the
// walk runs again. The outermost walk of the thread notes, while its visitor
// runs, the frame that calls the visitor: every call the visitor makes lies
// deeper on the stack (the stack grows down on every target). A call into the
// store from a frame above that one cannot come from the visitor: the walk was
// left, and close_left_walk() ends what it opened, down to the depths it found.
// The store's entries call it (the accessors, a batch's begin, each scope's
// start). Its limit: a call made after the walk was left from frames deeper
// than the walk's own were (a caller's helper with a large frame) is taken for
// the visitor's, and the scopes stay open until a shallower call; a walk
// whose hold found no memory is not watched (store/param_batch.h). A walk
// inside a visitor leans on the outermost: left, its scopes end with the
// outermost walk.
class WalkScopes {
public:
    WalkScopes();
    ~WalkScopes();
    // Around each call of the visitor; frame is __builtin_frame_address(0)
    // of the function that calls it.
    void visiting(const void *frame);
    void visited();
    WalkScopes(const WalkScopes &) = delete;
    WalkScopes &operator=(const WalkScopes &) = delete;

private:
    bool outermost_;
};
void close_left_walk();

// A whole file that belongs with the parameter image (the time-zone files):
// write(path, text) makes it and returns 0 or an errno. Inside a batch it is
// kept (a later one of the same path takes its place) for the outermost
// commit, which runs them in order once the new image is in place, under the
// image lock still held, so that a concurrent writer can put neither its image
// nor its files between them; the first that fails stops the rest and fails
// the commit, the new image kept. The image and the files are not one change
// against a power cut: a cut after the image's rename leaves the new image
// beside the old files. Outside a batch the write runs at once. path must
// outlive the batch (a constant). Returns write's errno, or inside a batch 0
// once kept: ENAMETOOLONG for a text of kFileText bytes or more, ENOSPC when
// kMaxFiles other paths are kept already.
using FileWrite = int (*)(const char *path, const char *text);
constexpr size_t kMaxFiles = 4;
constexpr size_t kFileText = 256;
int file_with_image(FileWrite write, const char *path, const char *text);

} // namespace vorn::store

#endif
