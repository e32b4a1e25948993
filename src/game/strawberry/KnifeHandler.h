#pragma once
// The knife of the cutting station. It arms itself whenever it is enabled
// (collider on, hint shown, its waiting height remembered); a press on its
// collider chops: down with a tilt, then back up while OnComplete is raised.
// After each chop it disables itself again, so that the next strawberry's
// arrival, which enables it, arms it anew.
#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/station/GameComponent.h"

class KnifeHandler : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<KnifeHandler>& t);

    cb::GameObject* Indi = nullptr;
    float Y_Val = 0;      // local y the chop goes down to
    float StartVal = 0;   // local y the knife springs back to (taken when it arms)
    cb::BoxCollider2D* _col = nullptr;
    cb::Event OnComplete;
    cb::AudioSource* KnifeSound = nullptr;

    void OnEnable() override;
    void OnPointerDown() override;

    /// True from arming until the chop's press.
    bool armed() const { return armed_; }

private:
    void Arm();
    void Chop();
    bool armed_ = false;
};
