/*
 * Takes an exclusive lock on a file at construction and keeps it for as long as the descriptor
 * stays open. A descriptor is kept only in the Held state; otherwise it is closed and a reason
 * stored. Notes go through that same descriptor, and a move hands it over so that one object
 * closes it.
 */
#include "engine/services/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/RegularFile.h"

namespace cb {

FolderLock::FolderLock(const std::string& lockFile) {
    std::string err;
    fd_ = openRegularFile(lockFile, O_RDWR | O_CREAT, err);
    // A lock file that is there but not ours to write still takes a lock.
    if (fd_ < 0) fd_ = openRegularFile(lockFile, O_RDONLY, err);
    if (fd_ < 0) {
        reason_ = err;
        return;
    }
    int rc;
    do {
        // flock belongs to the opened file, not the process, so a second FolderLock on this file
        // in the same game is refused too.
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::Held;
        return;
    }
    // Copied at once, since building the reason and closing the descriptor may change errno.
    const int e = errno;
    state_ = e == EWOULDBLOCK ? State::Taken : State::Unlockable;
    reason_ = e == EWOULDBLOCK ? "another game holds " + lockFile : lockFile + ": " + std::strerror(e);
    ::close(fd_);
    fd_ = -1;
}

std::string FolderLock::note() const {
    if (state_ != State::Held) return {};
    char b[64];
    ssize_t n;
    do {
        n = ::pread(fd_, b, sizeof b, 0);
    } while (n < 0 && errno == EINTR);
    return n > 0 ? std::string(b, static_cast<size_t>(n)) : std::string();
}

void FolderLock::leaveNote(const std::string& line) {
    if (state_ != State::Held || line == note()) return;
    // Emptied first, so a shorter line keeps no tail of the old one. On a read-only descriptor
    // this fails and the old note stays.
    if (::ftruncate(fd_, 0) != 0 || line.empty()) return;
    ssize_t n;
    do {
        n = ::pwrite(fd_, line.data(), line.size(), 0);
    } while (n < 0 && errno == EINTR);
    // A note cut short is no note: nothing reads a part of one as the whole.
    if (n != static_cast<ssize_t>(line.size()) || ::fdatasync(fd_) != 0) (void)::ftruncate(fd_, 0);
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
}

FolderLock::FolderLock(FolderLock&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), state_(o.state_), reason_(std::move(o.reason_)) {
    o.state_ = State::Unlockable;
}

FolderLock& FolderLock::operator=(FolderLock&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(o.fd_, -1);
        state_ = o.state_;
        reason_ = std::move(o.reason_);
        o.state_ = State::Unlockable;
    }
    return *this;
}

}  // namespace cb
