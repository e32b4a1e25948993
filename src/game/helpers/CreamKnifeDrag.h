#pragma once
// The cream knife follows the finger and hops home on every release. The cream
// stations add it to their knife once it has scooped its cream and remove it
// when the cake is covered:
//
//   knife->transform().setParent(nullptr);          // home is then a world place
//   drag = knife->AddComponent<CreamKnifeDrag>();
//   ...
//   cb::Component::Destroy(drag);                    // or drag->OnEnableFalse()
//
// The knife needs a 2D collider (for the press) and a sprite renderer; its
// first child, if it has one, is the cream on the blade and is drawn just
// above it. While held, the knife is drawn above everything (orders 50/51).
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/station/GameComponent.h"
#include "engine/tween/TweenManager.h"

class CreamKnifeDrag : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<CreamKnifeDrag>& t);

    static constexpr int kHeldOrder = 50;
    static constexpr float kHomeHop = 0.3f;

    cb::Vec3 screenPoint{};  // its z is the depth of the pointer's world point
    cb::Vec3 offset{};
    cb::Vec3 Pos{};
    int Sort = 0;
    cb::SpriteRenderer* Child_Sp = nullptr;
    cb::SpriteRenderer* Curr_Sp = nullptr;
    cb::Camera* _cam = nullptr;

    void Start() override;
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;
    /// Removes the tool from its object.
    void OnEnableFalse();

private:
    void startUp();
    bool pointerWorld(cb::Vec3& out);
    bool live() const { return isActiveAndEnabled(); }

    bool started_ = false;
    bool held_ = false;
    cb::Tween hop_;
};
