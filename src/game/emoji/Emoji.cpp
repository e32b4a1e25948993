/*
 * Reads an emoji from scene JSON, reporting a missing "sprites" or an unknown key as a failure
 * before the vector reader takes over the frame list itself.
 */
#include "game/emoji/Emoji.h"

namespace cb {

bool FieldTraits<Emoji>::read(const nlohmann::json& j, FieldReader& r, Emoji& out) {
    if (!j.is_object() || !j.contains("sprites")) {
        r.fail("expected an emoji: {\"sprites\": [...]}");
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "sprites" && it.key() != "comment") {
            r.fail("unknown emoji setting \"" + it.key() + "\"");
            return false;
        }
    return FieldTraits<std::vector<const Sprite*>>::read(j["sprites"], r, out.sprites);
}

}  // namespace cb
