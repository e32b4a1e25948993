#pragma once
// A picture whose pixels are made later, on any thread: what it shows was
// taken when it was asked for, so making it touches nothing of the game.
//
//   LaterPicture p = renderer.drawObjectsLater(world, cake);  // main thread, cheap
//   SDL_Surface* s = p.make(512);                              // a worker, once
#include <functional>
#include <memory>

struct SDL_Surface;

namespace cb {

struct LaterPicture {
    int w = 0, h = 0;  // the picture's size, made whole
    /// Makes the picture: a new surface the caller frees, or null when it
    /// cannot be made. A picture still to be drawn is drawn at most `maxSide`
    /// pixels a side (0: whole); one already made comes as it is. Called once
    /// at most; dropped uncalled, it frees what it holds.
    std::function<SDL_Surface*(int maxSide)> make;
    explicit operator bool() const { return static_cast<bool>(make); }

    /// A picture already made: `surface` is freed unless make() hands it out.
    static LaterPicture of(SDL_Surface* surface);
};

}  // namespace cb
