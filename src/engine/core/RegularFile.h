#pragma once
// Opening a file that must be a plain file: a FIFO, a device or a folder in
// its place is refused with its path instead of hanging the open or the
// first read. O_NONBLOCK lets the open of a FIFO return at once; the kind is
// then taken from the opened descriptor (fstat), so a name swapped between a
// check and the open cannot slip through.
//
//   std::string err;
//   int fd = openRegularFile(path, O_RDONLY, err);
//   if (fd < 0) log::warning(err);   // "PATH: a FIFO, not a regular file"
#include <cstddef>
#include <string>

namespace cb {

enum class FileKind { Missing, Regular, Folder, Other };

/// What `path` is, by the descriptor an open (non-blocking, no terminal,
/// close-on-exec) gets; Missing when it does not exist or cannot be reached
/// (a part of its path is no folder). `what` names a kind
/// that is not regular ("a FIFO", "a folder", "a device") or an open error.
FileKind probeFile(const std::string& path, std::string* what = nullptr, int* openErrno = nullptr);

/// Opens `path` with `flags` (O_RDONLY, O_RDWR, ...) when it is a regular
/// file; the descriptor is blocking again. -1 with `error` (the path and the
/// reason) otherwise.
int openRegularFile(const std::string& path, int flags, std::string& error);

/// Reads a regular file of at most `maxBytes` whole into `out`; false with
/// `error` (the path and why) when it is not a regular file, is larger, or
/// cannot be read.
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

}  // namespace cb
