#pragma once
// Assets as the engine sees them. Pixel data and audio samples are loaded by
// the backends on first use and cached in the `backend` slots.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace cb {

struct Sprite {
    std::string id;    // "batter/egg", as scenes name it
    std::string name;  // "egg": the file's base name, readable by code
    std::string file;  // full path of the PNG
    int width = 0, height = 0;  // pixels
    float pixelsPerUnit = 128;
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left
    bool placeholder = false;  // stands in for a picture that is missing or unusable
    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
    mutable std::shared_ptr<void> backend;  // decoded surface / texture
};

struct AudioClip {
    std::string name;  // "egg_crack"
    std::string file;  // empty: a silent stand-in for a clip the sound list lacks
    std::string kind;  // "effect", "voice", "music"
    float duration = 0;  // seconds
    bool loop = false;   // the clip is made to loop
    mutable std::shared_ptr<void> backend;
};

struct Font {
    std::string name;
    std::string file;
};

}  // namespace cb
