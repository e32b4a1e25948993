/*
 * Makes the four audio component types known to the registry under text names, with the fields a
 * scene can fill and the methods it can call. Each chain of calls describes one type, and its
 * order does not tie it to the others. The strings repeat the members' spelling exactly, odd ones
 * included, so correcting a string also means changing the scenes that use it.
 */
#include "engine/scene/Registry.h"
#include "game/audio/BgSoundHandler.h"
#include "game/audio/Sound_Effect.h"
#include "game/audio/Sound_Script_tw.h"
#include "game/audio/Sound_Volume.h"

void registerAudioComponents(cb::Registry& reg) {
    // The audio pointer is left out because Start fills it from the object's own AudioSource, and
    // running_ is private and made on first use. The text "wait" is also what effect_SoundPlay
    // hands to Invoke, so the two spellings belong together.
    reg.add<Sound_Effect>("Sound_Effect")
        .field("Drag_sound", &Sound_Effect::Drag_sound)
        .field("Click_Sound", &Sound_Effect::Click_Sound)
        .field("Effect_Sound", &Sound_Effect::Effect_Sound)
        .field("Box_Sound", &Sound_Effect::Box_Sound)
        .field("Water_Pour", &Sound_Effect::Water_Pour)
        .field("Machine_Pour", &Sound_Effect::Machine_Pour)
        .field("Drinking_Eating", &Sound_Effect::Drinking_Eating)
        .field("Slush_Pour", &Sound_Effect::Slush_Pour)
        .field("LevelComplete", &Sound_Effect::LevelComplete)
        .field("StrawAdd", &Sound_Effect::StrawAdd)
        .field("Fruite_Cutting", &Sound_Effect::Fruite_Cutting)
        .field("OvenStart", &Sound_Effect::OvenStart)
        .field("OvenComplete", &Sound_Effect::OvenComplete)
        .field("Blender", &Sound_Effect::Blender)
        .field("Voice_Banner", &Sound_Effect::Voice_Banner)
        .field("Voice_staticEffect", &Sound_Effect::Voice_staticEffect)
        .field("Voice_Effcet", &Sound_Effect::Voice_Effcet)
        .method("Click_SoundPlay", &Sound_Effect::Click_SoundPlay)
        .method("Drag_SoundPlay", &Sound_Effect::Drag_SoundPlay)
        .method("Box_SoundPlay", &Sound_Effect::Box_SoundPlay)
        .method("effect_SoundPlay", &Sound_Effect::effect_SoundPlay)
        .method("fruiteCut_Method", &Sound_Effect::fruiteCut_Method)
        .method("strawAdd_Method", &Sound_Effect::strawAdd_Method)
        .method("LevelComplete_Method", &Sound_Effect::LevelComplete_Method)
        .method("OvenCompllteMethod", &Sound_Effect::OvenCompllteMethod)
        .method("OvenStart_Method", &Sound_Effect::OvenStart_Method)
        .method("BlenderMethod", &Sound_Effect::BlenderMethod)
        .method("WaterPouring_Method", &Sound_Effect::WaterPouring_Method)
        .method("MachinePornig_Method", &Sound_Effect::MachinePornig_Method)
        .method("DinkEating_Sound", &Sound_Effect::DinkEating_Sound)
        .method("SlushPouring_Method", &Sound_Effect::SlushPouring_Method)
        .method("StopLoopTime", &Sound_Effect::StopLoopTime)
        .method("wait", &Sound_Effect::wait);
    // The static _instance is not a field here: Awake and OnDestroy manage it while the program
    // runs.
    reg.add<BgSoundHandler>("BgSoundHandler")
        .field("BgSounds", &BgSoundHandler::BgSounds)
        .method("SoundPlay", &BgSoundHandler::SoundPlay);
    // This type offers one method and no fields to set.
    reg.add<Sound_Volume>("Sound_Volume").method("StateSoundVolume", &Sound_Volume::StateSoundVolume);
    // Both fields and both click methods come in on/off pairs; keep each string beside its own
    // member, since swapped members of the same type would still compile.
    reg.add<Sound_Script_tw>("Sound_Script_tw")
        .field("soundonbtn", &Sound_Script_tw::soundonbtn)
        .field("soundoffbtn", &Sound_Script_tw::soundoffbtn)
        .method("OnclickSoundOn", &Sound_Script_tw::OnclickSoundOn)
        .method("OnclickSoundOff", &Sound_Script_tw::OnclickSoundOff);
}
