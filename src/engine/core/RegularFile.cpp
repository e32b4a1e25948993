/*
 * Tells what a path really is, and opens or reads it only when it is a regular file. The probe and
 * the opener share one non-blocking open and judge the descriptor it gives; the probe turns to the
 * name itself only when that open fails. The reader builds on the opener and adds a size limit.
 * Probe and reader close their descriptor before returning, while the opener hands its own to the
 * caller.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cb {

namespace {

const char* kindText(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a plain file";
}

// The mode 0644 counts only when `flags` ask for the file to be created. An open interrupted by a
// signal is tried again.
int openNonBlocking(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

FileKind probeFile(const std::string& path, std::string* what, int* openErrno) {
    if (openErrno) *openErrno = 0;
    int fd = openNonBlocking(path, O_RDONLY);
    if (fd < 0) {
        const int err = errno;
        if (openErrno) *openErrno = err;
        struct stat st {};
        // A dangling link gives ENOENT too, but lstat finds the link itself, so it goes on to the
        // stat below, which fails: still Missing, but with `what` filled in.
        if (err == ENOENT && ::lstat(path.c_str(), &st) != 0) return FileKind::Missing;
        // Not openable for reading (no permission, say): the name's own kind.
        // A name that cannot be reached at all is as good as missing here;
        // the caller's own open says why.
        if (::stat(path.c_str(), &st) != 0) {
            if (what) *what = std::strerror(err);
            return FileKind::Missing;
        }
        if (S_ISREG(st.st_mode)) return FileKind::Regular;
        if (what) *what = kindText(st.st_mode);
        return S_ISDIR(st.st_mode) ? FileKind::Folder : FileKind::Other;
    }
    struct stat st {};
    const int rc = ::fstat(fd, &st);
    ::close(fd);
    if (rc != 0) {
        if (what) *what = std::strerror(errno);
        return FileKind::Other;
    }
    if (S_ISREG(st.st_mode)) return FileKind::Regular;
    if (what) *what = kindText(st.st_mode);
    return S_ISDIR(st.st_mode) ? FileKind::Folder : FileKind::Other;
}

int openRegularFile(const std::string& path, int flags, std::string& error) {
    int fd = openNonBlocking(path, flags);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": " + (S_ISREG(st.st_mode) ? std::strerror(errno) : kindText(st.st_mode)) +
                ", not a regular file";
        ::close(fd);
        return -1;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    // Clears that one bit and keeps the other status flags, such as O_APPEND.
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    int fd = openRegularFile(path, O_RDONLY, error);
    if (fd < 0) return false;
    struct stat st {};
    // Refuses by size before reading anything; a file of exactly maxBytes passes.
    if (::fstat(fd, &st) == 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = path + ": " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                " a file of this kind may have";
        ::close(fd);
        return false;
    }
    // The size is read again as it goes: a file that grows meanwhile is cut at
    // the limit, not followed.
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": " + std::strerror(errno);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        // Checked before appending, so `out` never outgrows maxBytes: with a limit of 100000, a
        // first read of 65536 fits, and 40000 more would make 105536 and is refused.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            error = path + ": more than the " + std::to_string(maxBytes) + " bytes a file of this kind may have";
            ::close(fd);
            out.clear();
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace cb
