/*
 * Shows two stored on/off switches as icons and flips them on a click, changing icon, store and
 * device setting together. OnEnable() reads the store afresh, while the click handlers go by the
 * stored value and not by the icon. The other two buttons pass straight on to the ads service and
 * the review prompt.
 */
#include "game/settings/SettingsObj.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/GameConfig.h"
#include "game/ProgressKeys.h"
#include "game/station/GameServices.h"
#include "game/helpers/OpenLink.h"
#include "game/settings/StoredSwitches.h"

using namespace cb;
using namespace game;

namespace {
// What the vibration switch governs: the game's vibration requests are
// skipped while this key is nonzero, so the switch writes it too.
constexpr const char* kVibrationPref = game::keys::kVibrationPref;
}  // namespace

// With either one unset, the image keeps its present sprite.
void SettingsObj::setIcon(Image* img, const Sprite* sp) {
    if (img && sp) img->sprite = sp;
}

void SettingsObj::OnEnable() {
    if (Pop) Tw().scale(Pop->transform(), 1.0f, 0.25f);
    // Both icons follow the store each time: the sound switch buttons of the
    // menu may have turned sound back on since the last showing.
    if (Prefs().GetInt(game::keys::kSound) == 0) {
        world().audio().setMasterVolume(0);
        setIcon(SoundImg, OffSp);
    } else {
        setIcon(SoundImg, OnSp);
    }
    setIcon(VibImg, Prefs().GetInt(game::keys::kVib) == 0 ? OffSp : OnSp);
    applyStoredVibration(world());
}

void SettingsObj::OnDisable() {
    if (!Pop) return;
    // The tween is stopped before the scale is set, or a pop still growing could overwrite the
    // 0.9. The next OnEnable() grows from there to 1.
    Tw().kill(Pop->transform());
    Pop->transform().setLocalScale(Vec3{0.9f, 0.9f, 0.9f});
}

void SettingsObj::SoundClick() {
    if (Prefs().GetInt(game::keys::kSound) != 0) {
        world().audio().setMasterVolume(0);
        setIcon(SoundImg, OffSp);
        Prefs().SetInt(game::keys::kSound, 0);
    } else {
        world().audio().setMasterVolume(1);
        setIcon(SoundImg, OnSp);
        Prefs().SetInt(game::keys::kSound, 1);
    }
}

void SettingsObj::VibClick() {
    // Lives until the function returns, so it spans both writes below.
    cb::PrefsStore::Batch bothSwitches(Prefs());
    if (Prefs().GetInt(game::keys::kVib) != 0) {
        setIcon(VibImg, OffSp);
        Prefs().SetInt(game::keys::kVib, 0);
        // The two keys run opposite ways: switching off stores 0 under kVib and 1 under
        // kVibrationPref, and switching on stores 1 and 0.
        Prefs().SetInt(kVibrationPref, 1);
    } else {
        setIcon(VibImg, OnSp);
        Prefs().SetInt(game::keys::kVib, 1);
        Prefs().SetInt(kVibrationPref, 0);
    }
}

void SettingsObj::PrivacyPolicy() { AdService().openPrivacyPolicy(); }

void SettingsObj::RateUs() {
    cb::World* w = &world();
    // Captures the World and not this, so the callback does not depend on the pop-up still being
    // there when the prompt calls it.
    const auto storePage = [w] { OpenLink(*w, config::kStorePageUrl); };
    if (cb::ReviewPrompt* review = w->services().review) review->requestFromSettings(storePage);
    else storePage();
}

void SettingsObj::describe(cb::TypeBuilder<SettingsObj>& t) {
    t.field("Pop", &SettingsObj::Pop)
        .field("SoundImg", &SettingsObj::SoundImg)
        .field("VibImg", &SettingsObj::VibImg)
        .field("OnSp", &SettingsObj::OnSp)
        .field("OffSp", &SettingsObj::OffSp)
        .method("SoundClick", &SettingsObj::SoundClick)
        .method("VibClick", &SettingsObj::VibClick)
        .method("PrivacyPolicy", &SettingsObj::PrivacyPolicy)
        .method("RateUs", &SettingsObj::RateUs);
}
