#pragma once
// A regular file as SDL input, for the decoders of pictures and sounds: the
// kind is checked on the opened descriptor (see RegularFile.h), so a FIFO
// under a picture's or a sound's name is refused instead of blocking.
#include <string>

struct SDL_RWops;

namespace cb {

/// The regular file at `path`, read from its start (the reader closes it);
/// null with `why`: "missing", or the path and what it is instead.
SDL_RWops* openRegularFileRW(const std::string& path, std::string& why);

}  // namespace cb
