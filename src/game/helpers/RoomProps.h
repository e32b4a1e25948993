#pragma once
// The props of one kitchen. A scene that dresses its room in either kitchen
// (the batter and oven scenes) places both sets: each shows its props only
// while `Background` wears `Picture`. Unbound, the props always show.
#include "engine/scene/Component.h"

namespace cb {
struct Sprite;
class SpriteRenderer;
}  // namespace cb

class RoomProps : public cb::Component {
public:
    static void describe(cb::TypeBuilder<RoomProps>& t);

    cb::SpriteRenderer* Background = nullptr;
    const cb::Sprite* Picture = nullptr;

    void Start() override { follow(); }
    void Update() override { follow(); }

private:
    void follow();
    int shown_ = -1;  // unknown yet
};
