/*
 * Plays sounds in two ways. Short ones go out as detached one-shots on the object's own
 * AudioSource, with a random pick where a kind has a list of clips. Running ones loop on a second
 * source, which playRunning adds when first needed and StopLoopTime silences. Start caches the
 * object's source in audio, and playOnce and playRunning do nothing without it, while playRandom
 * and effect_SoundPlay look the source up at the call. Praise also raises a banner, which a
 * delayed call to wait hides again.
 */
#include "game/audio/Sound_Effect.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"

using namespace cb;
using namespace game;

void Sound_Effect::Start() {
    audio = gameObject().GetComponent<AudioSource>();
    if (!audio) log::error("Sound_Effect on \"" + gameObject().path() + "\" has no AudioSource");
}

void Sound_Effect::playRandom(const std::vector<const AudioClip*>& clips, const char* what) {
    // An empty list has to leave here, since a random index into it could not be valid; what only
    // names the list in the warning.
    if (clips.empty()) {
        log::warning(std::string("Sound_Effect: no ") + what + " clips");
        return;
    }
    // The source is looked up afresh instead of read from audio, so a click works even before
    // Start has run.
    if (AudioSource* src = gameObject().GetComponent<AudioSource>())
        src->PlayOneShotDetached(clips[static_cast<size_t>(world().random().range(static_cast<int>(clips.size())))]);
}

void Sound_Effect::Click_SoundPlay() { playRandom(Click_Sound, "click"); }
void Sound_Effect::Drag_SoundPlay() { playRandom(Drag_sound, "drag"); }
void Sound_Effect::Box_SoundPlay() { playRandom(Box_Sound, "box"); }

// One random index picks both the praise clip and its picture, so Effect_Sound and Voice_Effcet
// must be kept in the same order.
void Sound_Effect::effect_SoundPlay() {
    if (Effect_Sound.empty()) {
        log::warning("Sound_Effect: no praise clips");
        return;
    }
    const int i = world().random().range(static_cast<int>(Effect_Sound.size()));
    if (AudioSource* src = gameObject().GetComponent<AudioSource>())
        src->PlayOneShotDetached(Effect_Sound[static_cast<size_t>(i)]);
    if (Voice_Banner) {
        Voice_Banner->SetActive(true);
        // The picture list may be shorter than the clip list: with 5 clips and 3 pictures, index 4
        // plays its clip and the banner keeps the picture it had.
        if (Voice_staticEffect && i < static_cast<int>(Voice_Effcet.size()))
            Voice_staticEffect->sprite = Voice_Effcet[static_cast<size_t>(i)];
        Tw().scale(Voice_Banner->transform(), 0.4f, 0.3f);
    }
    // The banner takes 0.3 of these 1.5 seconds to grow, so it stands at full size for about 1.2
    // before wait hides it. The method is named by string, so the text must match the name given
    // in describe.
    Invoke("wait", 1.5f);
}

void Sound_Effect::wait() {
    if (!Voice_Banner) return;
    Voice_Banner->SetActive(false);
    // Shrinks while hidden, so the next praise grows from nothing.
    Tw().scale(Voice_Banner->transform(), 0.0f, 0.3f);
}

// Relies on the source cached by Start; without one the call is silently dropped.
void Sound_Effect::playOnce(const AudioClip* clip) {
    if (audio) audio->PlayOneShotDetached(clip);
}

void Sound_Effect::fruiteCut_Method() {
    if (Fruite_Cutting.empty()) {
        log::warning("Sound_Effect: no fruit-cutting clips");
        return;
    }
    playOnce(Fruite_Cutting[static_cast<size_t>(world().random().range(static_cast<int>(Fruite_Cutting.size())))]);
}
void Sound_Effect::strawAdd_Method() { playOnce(StrawAdd); }
void Sound_Effect::LevelComplete_Method() { playOnce(LevelComplete); }
void Sound_Effect::OvenCompllteMethod() { playOnce(OvenComplete); }

// The running sounds (oven, blender, pouring, eating) go on for as long as
// the station works: one-shots never loop, so while the player's loop flag is
// on they play on a second source of the player, which StopLoopTime silences.
// The player's own source and its one-shots are left alone.
void Sound_Effect::playRunning(const AudioClip* clip) {
    if (!audio) return;
    // The flag is raised before the clip is checked, so it goes up even when the clip is not set.
    audio->loop = true;
    if (!clip) return;
    // The second source is made once and then reused, so starting another running sound takes the
    // place of the one before: two never play together.
    if (!running_) running_ = gameObject().AddComponent<AudioSource>();
    AudioSource* r = running_.get();
    r->clip = clip;
    r->loop = true;
    // The volume is taken over at the start of the sound; a later change to the player's volume
    // does not reach a sound already running.
    r->volume = audio->volume;
    r->Play();
}

void Sound_Effect::OvenStart_Method() { playRunning(OvenStart); }
void Sound_Effect::BlenderMethod() { playRunning(Blender); }
void Sound_Effect::WaterPouring_Method() { playRunning(Water_Pour); }
void Sound_Effect::MachinePornig_Method() { playRunning(Machine_Pour); }
void Sound_Effect::DinkEating_Sound() { playRunning(Drinking_Eating); }
void Sound_Effect::SlushPouring_Method() { playRunning(Slush_Pour); }

void Sound_Effect::StopLoopTime() {
    if (audio) audio->loop = false;
    // Before the first running sound there is no second source to stop. Once made it is only
    // stopped, not removed, and serves the next running sound.
    if (AudioSource* r = running_.get()) r->Stop();
}

void Sound_Effect::describe(cb::TypeBuilder<Sound_Effect>& t) {
    t.field("Drag_sound", &Sound_Effect::Drag_sound)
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
}
