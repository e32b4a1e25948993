#include "engine/core/LaterPicture.h"

#include <SDL.h>

#include <utility>

namespace cb {

LaterPicture LaterPicture::of(SDL_Surface* surface) {
    if (!surface) return {};
    // Held by a shared owner because std::function copies what it calls.
    struct Held {
        SDL_Surface* s;
        ~Held() {
            if (s) SDL_FreeSurface(s);
        }
    };
    std::shared_ptr<Held> held(new Held{surface});
    return {surface->w, surface->h, [held](int) { return std::exchange(held->s, nullptr); }};
}

}  // namespace cb
