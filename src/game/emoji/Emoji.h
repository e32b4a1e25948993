#pragma once
// Emoji reactions: little animated faces that pop up over a scene to cheer the
// child. EmojieHandler spawns bursts, PlayGif animates each face, Play_emojis
// is a carousel showing one face at a time.
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/scene/FieldTraits.h"

enum class EmojiType { Happy = 0, Sad = 1, Angry = 2 };

/// The frames of one emoji's animation.
struct Emoji {
    std::vector<const cb::Sprite*> sprites;
};

namespace cb {
/// Scene form: {"sprites": ["emoji/happy_1", "emoji/happy_2"]}.
template <>
struct FieldTraits<Emoji> {
    static const char* kindName() { return "Emoji"; }
    static bool read(const nlohmann::json& j, FieldReader& r, Emoji& out);
    static Emoji copy(const Emoji& v, const Remap&) { return v; }
};
}  // namespace cb
