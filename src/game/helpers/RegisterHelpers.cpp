#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "game/helpers/CreamKnifeDrag.h"
#include "game/helpers/GestureHint.h"
#include "game/helpers/HintIndicators.h"
#include "game/helpers/OnDown.h"
#include "game/helpers/PropWiggle.h"
#include "game/helpers/RoomProps.h"
#include "game/helpers/TouchRing.h"

void registerHelperComponents(cb::Registry& reg) {
    reg.add<IndicationMov>("IndicationMov")
        .field("MovementPos", &IndicationMov::MovementPos)
        .field("Timer", &IndicationMov::Timer)
        .field("Rot", &IndicationMov::Rot)
        .field("Rotz", &IndicationMov::Rotz);
    reg.add<IndiRot>("IndiRot")
        .field("zPos", &IndiRot::zPos)
        .field("Timer", &IndiRot::Timer)
        .field("Yoyo", &IndiRot::Yoyo);
    reg.add<DownArrowEffect1>("DownArrowEffect1").field("y_pos", &DownArrowEffect1::y_pos);
    reg.add<DownArrowEffect>("DownArrowEffect");
    reg.add<GestureHint>("GestureHint")
        .field("Gesture", &GestureHint::Gesture)
        .field("Hand", &GestureHint::Hand)
        .field("Ring", &GestureHint::Ring)
        .field("PressSprite", &GestureHint::PressSprite)
        .field("HoldSeconds", &GestureHint::HoldSeconds)
        .field("Path", &GestureHint::Path)
        .field("TravelSeconds", &GestureHint::TravelSeconds);
    reg.add<Z>("Z").field("speed", &Z::speed).field("multiple", &Z::multiple);
    reg.add<ofpoly>("ofpoly").field("ob", &ofpoly::ob).method("polo", &ofpoly::polo);
    reg.add<OnDown>("OnDown").field("OnClick", &OnDown::OnClick).field("OnUp", &OnDown::OnUp);
    reg.addEnum("PropMotion", {{"Wiggle", 0}, {"Bounce", 1}, {"Swing", 2}});
    reg.add<PropWiggle>("PropWiggle")
        .enumField("kind", &PropWiggle::kind, "PropMotion")
        .field("sound", &PropWiggle::sound)
        .field("audio", &PropWiggle::audio)
        .field("amount", &PropWiggle::amount)
        .field("duration", &PropWiggle::duration);
    reg.add<RoomProps>("RoomProps").field("Background", &RoomProps::Background).field("Picture", &RoomProps::Picture);
    reg.add<TouchRing>("TouchRing")
        .field("Ring", &TouchRing::Ring)
        .field("Grow", &TouchRing::Grow)
        .field("StartScale", &TouchRing::StartScale);
    reg.add<bo>("bo");
    reg.add<nextoffinger>("nextoffinger").method("hand", &nextoffinger::hand);
    reg.add<ScreenRecorder>("ScreenRecorder").method("TakeScreenshot", &ScreenRecorder::TakeScreenshot);
    // Added by the cream stations at run time, never placed in a scene; its
    // fields are its own working state.
    reg.add<CreamKnifeDrag>("CreamKnifeDrag").method("OnEnableFalse", &CreamKnifeDrag::OnEnableFalse);
}
