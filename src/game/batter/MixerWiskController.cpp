/*
 * Lets a chosen tool be held to mix the batter, in as many presses as it takes. OnBtnClick stores
 * the choice in ToolName and brings the tool in, and BlendReady then opens the colliders.
 * OnToolDown starts the rocking, the sound, the vibration and the batter's animator, and OnToolUp
 * undoes them. The release also decides the end: if the batter shows its ready frame, the tools
 * leave and BowlMove sends the bowl away and fires OnComplete. The bar is only a display and plays
 * no part in that decision.
 */
#include "game/batter/MixerWiskController.h"

#include "engine/scene/Registry.h"
#include "game/station/ContinuousBuzz.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

namespace {
// Rocks a tool about its working place while it is held.
void rock(GameObject& tool, float degrees) {
    // Both tweens loop without end (-1), so they run until OnToolUp kills them. The sideways one
    // swings between the present x and 0.55 beyond it: a tool at x 1.0 goes to 1.55 and back, 0.3
    // seconds each way.
    Transform& t = tool.transform();
    TweenManager& tw = tweensOf(tool);
    tw.rotateLocal(t, {0, 0, degrees}, 0.3f).loops(-1, LoopType::Yoyo);
    tw.localMoveX(t, t.localPosition().x + 0.55f, 0.3f).loops(-1, LoopType::Yoyo);
}
}  // namespace

void MixerWiskController::Start() {
    if (!bound()) return;
    show(Bar, true);
}

void MixerWiskController::OnBtnClick(const std::string& Name) {
    if (!bound()) return;
    ToolName = Name;
    if (ToolName == "Mixer")
        Tw().localMove(Mixer->transform(), Blender_Pos, 0.4f).ease(Ease::OutBounce);
    else if (ToolName == "Wisk")
        Tw().localMove(Wisk->transform(), Whisk_Pos, 0.4f).ease(Ease::OutBounce);
    // Runs for any name, but a name other than the two above moves no tool.
    StartRoutine(BlendReady());
}

Routine MixerWiskController::BlendReady() {
    // Matches the 0.4 second move of the tool, so it cannot be pressed before it has arrived.
    co_await Wait(0.4);

    show(Indi, true);
    enable(WiskCol, true);
    enable(MixerCol, true);
}

void MixerWiskController::OnToolDown() {
    if (!bound()) return;
    filling = true;
    show(Indi, false);
    Tw().fade(*BatterSp, 1.0f, 0.5f);

    // Lowered before the routine is given the flag; OnToolUp raises it again on release.
    StopVibrate = false;
    StartRoutine(waitVibra(*this, StopVibrate));

    // What rocks and sounds follows from the stored choice, not from which collider was pressed.
    if (ToolName == "Mixer") {
        enable(MixerAnim, true);
        show(GreenLight, true);
        if (MixerOnOfBtn) MixerOnOfBtn->sprite = OnBtn;
        rock(*Mixer, 26);
        play(MixerSound);
    }
    if (ToolName == "Wisk") {
        rock(*Wisk, 36);
        play(WiskSound);
    }
    // The animator runs only during a hold, so the batter stands still between presses on the
    // frame it had reached.
    enable(Batter, true);
}

void MixerWiskController::Update() {
    // At this rate the bar fills in 4.75 seconds of holding (1 / 0.21052632). It is never reset
    // here, so holds add up: 2 seconds bring it to about 0.42, and 3 more reach the clamp at 1.
    if (filling && fillbar) fillbar->fillAmount = clamp01(fillbar->fillAmount + 0.21052632f * world().deltaTime());
}

void MixerWiskController::OnToolUp() {
    if (!bound()) return;
    filling = false;
    // The endless rocking has to be killed before the tools are sent to their places below, or it
    // would go on pulling at the same position.
    Tw().kill(*Mixer);
    Tw().kill(*Wisk);
    show(GreenLight, false);
    if (MixerOnOfBtn) MixerOnOfBtn->sprite = OffBtn;
    enable(Batter, false);
    StopVibrate = true;
    stop(WiskSound);
    stop(MixerSound);
    enable(MixerAnim, false);

    // Both tools go back, whichever was used.
    for (auto [tool, place] : {std::pair{Mixer, Blender_Pos}, std::pair{Wisk, Whisk_Pos}}) {
        // A killed tween leaves the tool at whatever angle it had, so the tilt is put back by
        // hand.
        tool->transform().setLocalEulerAngles({0, 0, 0});
        Tw().localMove(tool->transform(), place, 0.1f);
    }

    // The frame is looked at only on release, so holding on past it does not end the station by
    // itself. On an earlier frame the hint returns and the next press carries on from there.
    if (BatterSp->spriteName() != kReadySprite) {
        show(Indi, true);
        return;
    }
    // Mixed. The tools take no more presses, or a press on one in flight would send the bowl off twice.
    enable(MixerCol, false);
    enable(WiskCol, false);
    for (GameObject* tool : {Wisk, Mixer}) hopTo(*tool, *ExitPos, 0.3f, 3);
    // Started on this path alone, after the colliders are closed, so OnComplete comes once the
    // mixing is really over.
    StartRoutine(BowlMove());
}

Routine MixerWiskController::BowlMove() {
    for (GameObject* g : itemToFalse) show(g, false);
    // Leaves time for the tools' 0.3 second hops to finish before the bowl starts to slide.
    co_await Wait(0.5);

    Tw().localMoveX(Bowl->transform(), 10, 0.5f).ease(Ease::InBounce);
    // Lets the slide end, so listeners hear of completion with the bowl already gone, about a
    // second after the release.
    co_await Wait(0.5);

    OnComplete.Invoke();
}

void MixerWiskController::Loopibration() { StartRoutine(waitVibra(*this, StopVibrate)); }

void MixerWiskController::describe(cb::TypeBuilder<MixerWiskController>& t) {
    t.field("ToolName", &MixerWiskController::ToolName)
        .required("Mixer", &MixerWiskController::Mixer)
        .required("Wisk", &MixerWiskController::Wisk)
        .field("Blender_Pos", &MixerWiskController::Blender_Pos)
        .field("Whisk_Pos", &MixerWiskController::Whisk_Pos)
        .field("MixerCol", &MixerWiskController::MixerCol)
        .field("WiskCol", &MixerWiskController::WiskCol)
        .field("MixerAnim", &MixerWiskController::MixerAnim)
        .field("MixerOnOfBtn", &MixerWiskController::MixerOnOfBtn)
        .field("OnBtn", &MixerWiskController::OnBtn)
        .field("OffBtn", &MixerWiskController::OffBtn)
        .field("GreenLight", &MixerWiskController::GreenLight)
        .required("BatterSp", &MixerWiskController::BatterSp)
        .field("Batter", &MixerWiskController::Batter)
        .field("Indi", &MixerWiskController::Indi)
        .required("ExitPos", &MixerWiskController::ExitPos)
        .field("itemToFalse", &MixerWiskController::itemToFalse)
        .required("Bowl", &MixerWiskController::Bowl)
        .field("Bar", &MixerWiskController::Bar)
        .field("fillbar", &MixerWiskController::fillbar)
        .field("WiskSound", &MixerWiskController::WiskSound)
        .field("MixerSound", &MixerWiskController::MixerSound)
        .field("OnComplete", &MixerWiskController::OnComplete)
        .method("OnBtnClick", &MixerWiskController::OnBtnClick)
        .method("OnToolDown", &MixerWiskController::OnToolDown)
        .method("OnToolUp", &MixerWiskController::OnToolUp)
        .method("Loopibration", &MixerWiskController::Loopibration);
}
