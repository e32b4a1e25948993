/*
 * Carries one open file from path to descriptor to FILE to SDL stream, closing it at whichever
 * step fails.
 */
#include "engine/core/FileRW.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/RegularFile.h"

namespace cb {

SDL_RWops* openRegularFileRW(const std::string& path, std::string& why) {
    if (probeFile(path) == FileKind::Missing) {
        why = "missing";
        return nullptr;
    }
    const int fd = openRegularFile(path, O_RDONLY, why);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        why = path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    // SDL_TRUE makes closing the stream close f, and fd with it; when this call fails, f is still
    // ours to close.
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
    if (!rw) {
        why = path + ": " + SDL_GetError();
        std::fclose(f);
    }
    return rw;
}

}  // namespace cb
