/*
 * Makes the audio components known to the scene registry, with a name string for each that equals
 * its class name.
 */
#include "engine/scene/Registry.h"
#include "game/audio/BgSoundHandler.h"
#include "game/audio/Sound_Effect.h"
#include "game/audio/Sound_Script_tw.h"
#include "game/audio/Sound_Volume.h"

void registerAudioComponents(cb::Registry& reg) {
    reg.add<Sound_Effect>("Sound_Effect");
    reg.add<BgSoundHandler>("BgSoundHandler");
    reg.add<Sound_Volume>("Sound_Volume");
    reg.add<Sound_Script_tw>("Sound_Script_tw");
}
