/*
 * Registers the settings panel and the grown-ups' gate with the component registry, pairing each
 * string name with the C++ member it stands for.
 */
#include "engine/scene/Registry.h"
#include "game/settings/GrownUpsGate.h"
#include "game/settings/SettingsObj.h"

void registerSettingsComponents(cb::Registry& reg) {
    reg.add<SettingsObj>("SettingsObj")
        .field("Pop", &SettingsObj::Pop)
        .field("SoundImg", &SettingsObj::SoundImg)
        .field("VibImg", &SettingsObj::VibImg)
        .field("OnSp", &SettingsObj::OnSp)
        .field("OffSp", &SettingsObj::OffSp)
        .method("SoundClick", &SettingsObj::SoundClick)
        .method("VibClick", &SettingsObj::VibClick)
        .method("PrivacyPolicy", &SettingsObj::PrivacyPolicy)
        .method("RateUs", &SettingsObj::RateUs);
    // Length may hold any number here, because Open clamps it to 1 to 9. The sequence, position
    // and callback are left out, since Open sets them.
    reg.add<GrownUpsGate>("GrownUpsGate")
        .field("Instructions", &GrownUpsGate::Instructions)
        .field("Length", &GrownUpsGate::Length)
        .method("Key", &GrownUpsGate::Key)
        .method("Close", &GrownUpsGate::Close);
}
