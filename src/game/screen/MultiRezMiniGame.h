#pragma once
#include "game/screen/LayoutMemo.h"
#include "game/station/GameComponent.h"

namespace cb {
class Camera;
class CanvasScaler;
}  // namespace cb

/// The adapter of a scene with a character, a cake pack and a gift pack.
class MultiRezMiniGame : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<MultiRezMiniGame>& t);

    cb::CanvasScaler* canvasObjScale = nullptr;
    cb::GameObject* BgParent = nullptr;
    cb::GameObject* charcter = nullptr;
    cb::GameObject* giftpack = nullptr;
    cb::GameObject* cakepack = nullptr;
    cb::Camera* _cam = nullptr;

    void Awake() override;
    void Start() override;
    /// Lays the scene out again when the screen's shape changed.
    void Update() override;

private:
    bool need(const void* p, const char* field) const;
    void layOut();

    game::LayoutMemo memo_;
    float laidOutFor_ = 0;
};
