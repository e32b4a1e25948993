/*
 * Sets the object's AudioSource to volume 0 in Awake and to 0.4 two seconds after Start, through a
 * delayed call by name; without a source nothing happens.
 */
#include "game/audio/Sound_Volume.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Registry.h"

void Sound_Volume::Awake() {
    if (auto* src = gameObject().GetComponent<cb::AudioSource>()) src->setVolume(0);
}

void Sound_Volume::Start() { Invoke("StateSoundVolume", 2.0f); }

void Sound_Volume::StateSoundVolume() {
    if (auto* src = gameObject().GetComponent<cb::AudioSource>()) src->setVolume(0.4f);
}

void Sound_Volume::describe(cb::TypeBuilder<Sound_Volume>& t) {
    t.method("StateSoundVolume", &Sound_Volume::StateSoundVolume);
}
