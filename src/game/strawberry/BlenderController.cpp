/*
 * Runs the station as a chain of timed routines with two points where the player acts. Start()
 * launches Entry(), which turns on Generator; Update() then turns held time into calls of
 * StrawInst() until enough berries have counted. That starts CreamFill(), which ends by enabling
 * the switch's collider, and BlenderBtn_Click() starts FinalWork(), which hands over to the next
 * scene. Generator and the collider's enabled state keep each stage from running out of turn.
 */
#include "game/strawberry/BlenderController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

void BlenderController::Start() {
    if (!bound()) return;
    StartRoutine(Entry());
}

Routine BlenderController::Entry() {
    Tw().localMoveX(Blender->transform(), 0, 0.4f);
    play(EnterSound);
    co_await Wait(0.4);

    _cam = world().mainCamera();
    delay = 0.21f;
    counter = 0;
    // Set only after the camera, delay and counter are ready, since Update() begins to drop
    // berries as soon as it is true.
    Generator = true;
    show(HandIndi, true);
}

void BlenderController::Update() {
    // This also skips the hint lines below, so letting go after the last counted berry does not
    // bring HandIndi back.
    if (!Generator) return;
    const Input& in = world().input();
    if (in.pointerDown()) show(HandIndi, false);
    if (in.pointerUp()) show(HandIndi, true);
    if (!in.pointerHeld()) return;
    // Held time adds up over several short presses; what is left over at a drop is dropped.
    val += world().deltaTime();
    // With a delay of 0.21 at 60 frames a second, the 13th held frame brings val to about 0.217
    // and drops a berry.
    if (val >= delay) {
        val = 0;
        StrawInst();
    }
}

void BlenderController::StrawInst() {
    if (!_cam) return;
    const float x = _cam->screenToWorld(world().input().pointerScreen()).x;
    const bool counts = -kOpeningHalfWidth < x && x < kOpeningHalfWidth;
    // Near the rim a berry would land on it and bounce either way: what
    // counts falls into the jar and what does not falls beside it. The nudge
    // happens above the screen, where the child does not see it.
    float fallX = x;
    // At x = 1.35 a berry counts and falls at 1.28. At exactly 1.4 it does not count and falls at
    // 2.0; -1.7 becomes -2.0, and 2.5 stays as it is.
    if (counts) fallX = std::clamp(x, -kFallsInside, kFallsInside);
    else if (std::fabs(x) < kFallsOutside) fallX = std::copysign(kFallsOutside, x);
    GameObject* copy = Instantiate(StrawberryPrefab, &StrawParent->transform());
    copy->transform().setPosition({fallX, kDropHeight, 0});
    Tw().scale(copy->transform(), world().random().range(0.5f, 0.65f), 0.2f);

    if (counts) {
        ++counter;
        // The cast keeps this from being an integer division, which would leave the bar empty
        // until the tenth berry; seven give 0.7.
        const float fill = static_cast<float>(counter) / kNeeded;
        if (FillBar) FillBar->fillAmount = std::min(fill, 1.0f);
        if (fill >= 1) {
            // Stops the drop check in this very frame: nothing drops after the tenth.
            Generator = false;
            show(Bar, false);
            StartRoutine(CreamFill());
        }
    }
    // Switched on last, so that a prefab kept inactive is already in place above the screen when
    // it appears.
    copy->SetActive(true);
}

Routine BlenderController::CreamFill() {
    co_await Wait(0.5);

    if (CreamBox) {
        CreamBox->SetActive(true);
        // The jump takes 0.5 s and the wait after it 0.6 s, so the carton has landed before it
        // tips. The later waits likewise cover the motion before them.
        Tw().jump(CreamBox->transform(), BoxPos, 1.2f, 1, 0.5f);
    }
    co_await Wait(0.6);

    if (CreamBox) tipTo(*CreamBox, 113, 0.5f, Ease::InBounce);
    co_await Wait(0.5);

    if (CreamPar) CreamPar->Play();
    play(CreamSound);
    co_await Wait(1.0);

    if (MilkJar) Tw().scale(MilkJar->transform(), 1.0f, 1.5f);
    co_await Wait(2.0);

    if (CreamPar) CreamPar->Stop();
    stop(CreamSound);
    if (CreamBox) tipTo(*CreamBox, 0, 0.5f, Ease::InBounce);
    co_await Wait(0.5);

    if (CreamBox) Tw().moveX(CreamBox->transform(), 10, 0.5f);
    co_await Wait(0.5);

    if (Cap) {
        Cap->SetActive(true);
        Tw().localMoveY(Cap->transform(), 6.673f, 0.3f).ease(Ease::OutBounce);
    }
    // BlenderBtn_Click() returns early while this collider is disabled, so enabling it here is
    // what lets the press through.
    enable(BlenderBtn, true);
    show(HandIndi2, true);
}

void BlenderController::BlenderBtn_Click() {
    // The collider gates the press; a call from elsewhere before the lid is on does nothing.
    if (!bound() || !BlenderBtn || !BlenderBtn->enabled()) return;
    show(HandIndi2, false);
    if (OffBtn) OffBtn->sprite = OnSp;
    play(BlenderSound);
    show(StrawParent, false);
    // Turns away a second press, which would start FinalWork() again and hand over twice.
    enable(BlenderBtn, false);
    Tw().rotateLocal(BlenderBtn->transform(), {0, 0, -90}, 0.1f);
    enable(_MilkJar, true);
    if (MilkJarSp) Tw().color(*MilkJarSp, ShakeColor, 3.5f);
    StartRoutine(FinalWork());
}

Routine BlenderController::FinalWork() {
    // Outlasts the 3.5 s colour change, so the final sprite is put in after the tint has settled.
    co_await Wait(5.0);

    enable(_MilkJar, false);
    stop(BlenderSound);
    if (BlenderBtn) Tw().rotateLocal(BlenderBtn->transform(), {0, 0, 0}, 0.2f);
    co_await Wait(0.2);

    if (OffBtn) OffBtn->sprite = OffSp;
    if (MilkJarSp) MilkJarSp->sprite = FinalSp;
    // Listeners get one second before the blender starts to leave.
    OnComplete.Invoke();
    co_await Wait(1.0);

    Tw().localMoveX(Blender->transform(), 11, 0.5f).ease(Ease::InBounce);
    // Slightly longer than the 0.5 s slide, so the blender is out before the scene changes.
    co_await Wait(0.51);

    HandOverTo(kNextScene);
}

void BlenderController::describe(cb::TypeBuilder<BlenderController>& t) {
    t.required("StrawberryPrefab", &BlenderController::StrawberryPrefab)
        .field("HandIndi", &BlenderController::HandIndi)
        .required("StrawParent", &BlenderController::StrawParent)
        .field("Bar", &BlenderController::Bar)
        .field("HandIndi2", &BlenderController::HandIndi2)
        .field("FillBar", &BlenderController::FillBar)
        .field("CreamBox", &BlenderController::CreamBox)
        .field("BoxPos", &BlenderController::BoxPos)
        .field("MilkJar", &BlenderController::MilkJar)
        .field("Cap", &BlenderController::Cap)
        .required("Blender", &BlenderController::Blender)
        .field("_MilkJar", &BlenderController::_MilkJar)
        .field("CreamPar", &BlenderController::CreamPar)
        .field("BlenderBtn", &BlenderController::BlenderBtn)
        .field("MilkJarSp", &BlenderController::MilkJarSp)
        .field("ShakeColor", &BlenderController::ShakeColor)
        .field("FinalSp", &BlenderController::FinalSp)
        .field("OffBtn", &BlenderController::OffBtn)
        .field("OffSp", &BlenderController::OffSp)
        .field("OnSp", &BlenderController::OnSp)
        .field("EnterSound", &BlenderController::EnterSound)
        .field("BlenderSound", &BlenderController::BlenderSound)
        .field("CreamSound", &BlenderController::CreamSound)
        .field("OnComplete", &BlenderController::OnComplete)
        .method("BlenderBtn_Click", &BlenderController::BlenderBtn_Click);
}
