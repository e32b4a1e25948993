#pragma once
// Small builders shared by the render tests: registered components (so copies
// of templates keep them) and a PNG picture of one colour.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/AssetTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace cbtest {

template <class T>
T* addComp(cb::GameObject* g, const char* type) {
    auto c = g->world()->registry().create(type);
    T* raw = dynamic_cast<T*>(c.get());
    g->addComponent(std::move(c));
    return raw;
}

/// A temporary folder removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string t = (std::filesystem::temp_directory_path() / "cb-render-XXXXXX").string();
        if (char* p = ::mkdtemp(t.data())) path = p;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

/// Writes a w x h PNG of one colour and returns a Sprite for it.
inline std::unique_ptr<cb::Sprite> solidSprite(const std::filesystem::path& file, int w, int h, Uint8 r, Uint8 g,
                                               Uint8 b, float ppu = 100) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    auto sp = std::make_unique<cb::Sprite>();
    sp->id = sp->name = file.stem().string();
    sp->file = file.string();
    sp->width = w;
    sp->height = h;
    sp->pixelsPerUnit = ppu;
    return sp;
}

/// RGBA of one pixel of an ABGR8888 surface (x from the left, y from the top).
struct Rgba {
    int r, g, b, a;
};
inline Rgba pixel(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b, a;
    const Uint32 v = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

}  // namespace cbtest
