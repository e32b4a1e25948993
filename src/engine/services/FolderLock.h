#pragma once
// One game per data folder: an advisory lock (flock) on a file beside the
// store, held for the life of this object. The lock goes with the process, so
// a killed game never leaves its folder locked.
#include <string>

namespace cb {

class FolderLock {
public:
    enum class State {
        Held,       // this game has the folder
        Taken,      // another game (process or store) has it
        Unlockable  // no lock can be had here (read-only folder, no locks)
    };

    FolderLock() = default;
    /// Tries once, without waiting, to lock `lockFile` (made when missing).
    explicit FolderLock(const std::string& lockFile);
    ~FolderLock();
    FolderLock(FolderLock&& o) noexcept;
    FolderLock& operator=(FolderLock&& o) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    /// Why the lock could not be had (empty while it is held).
    const std::string& reason() const { return reason_; }
    /// A line the holder leaves in the lock file for the next game to hold
    /// it (empty clears it), and the one the last holder left. Only while
    /// held; a note that cannot be written is simply not there.
    std::string note() const;
    void leaveNote(const std::string& line);

private:
    int fd_ = -1;
    State state_ = State::Unlockable;
    std::string reason_;
};

}  // namespace cb
