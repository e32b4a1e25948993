/*
 * Runs the grown-ups' panel. open() goes through the gate to show(), which gets the panel,
 * switches it on and refreshes it. The handlers for assist, volumes, motion and play time share
 * one pattern: write the choice to the preferences, apply it to the running game, then call
 * refresh(), which sets icons and words from the stored values. The panel keeps no copy of a
 * choice, so the store alone decides what is shown.
 */
#include "game/corner/GrownUpsCorner.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/ProgressKeys.h"
#include "game/assist/AssistMode.h"
#include "game/corner/AlbumExport.h"
#include "game/corner/PlayTime.h"
#include "game/helpers/ScenePanel.h"
#include "game/station/GameServices.h"
#include "game/settings/CalmPlay.h"
#include "game/settings/GrownUpsGate.h"

using namespace cb;
using namespace game;

void GrownUpsCorner::open(World& world) {
    // The world is captured by reference, so it has to outlive the wait for the gate's answer.
    GrownUpsGate::ask(world, [&world] { show(world); });
}

GrownUpsCorner* GrownUpsCorner::show(World& w) {
    auto* corner = scenePanel<GrownUpsCorner>(w, kPrefab, "grown-ups' corner");
    if (!corner) return nullptr;
    corner->gameObject().SetActive(true);
    // OnEnable() refreshes too, but this call also covers a panel that was already active.
    corner->refresh();
    return corner;
}

bool GrownUpsCorner::showing(World& w) {
    Scene* scene = w.activeScene();
    // The search takes in inactive objects, because Close() only hides the panel. Finding it does
    // not yet mean it is open, so activeInHierarchy() decides.
    const GrownUpsCorner* corner = scene ? scene->root().GetComponentInChildren<GrownUpsCorner>(true) : nullptr;
    return corner && corner->gameObject().activeInHierarchy();
}

void GrownUpsCorner::askBeforeLinkOut(World& w, std::function<void()> pass) {
    if (showing(w)) {
        // The corner being open stands for a gate already passed, so the action runs at once; an
        // empty one is simply dropped.
        if (pass) pass();
        return;
    }
    GrownUpsGate::ask(w, std::move(pass));
}

std::string GrownUpsCorner::volumeWords(int stepsDown) {
    static const char* const kWords[kVolumeSteps] = {"full", "half", "low", "off"};
    // The clamp keeps a stored value from indexing outside the table: -2 reads as "full".
    return kWords[std::clamp(stepsDown, 0, kVolumeSteps - 1)];
}

std::string GrownUpsCorner::timeWords(int minutes) {
    return minutes <= 0 ? std::string("off") : std::to_string(minutes) + " min";
}

void GrownUpsCorner::OnEnable() {
    // Drops the sentence of an earlier export when the panel is enabled. refresh() leaves this
    // text alone, so the answer from SaveClick() stays while other choices are pressed.
    if (SavedText) SavedText->text.clear();
    refresh();
}

void GrownUpsCorner::refresh() {
    auto setIcon = [this](Image* img, bool on) {
        // Both sprites must be bound before either is used; otherwise the image keeps what it has.
        if (img && OnSp && OffSp) img->sprite = on ? OnSp : OffSp;
    };
    setIcon(AssistSwitch, Prefs().GetInt(keys::kAssistMode) != 0);
    // Asks for the effective motion instead of reading the key, so the switch shows the same state
    // that MotionClick() turns round.
    setIcon(MotionSwitch, reducedMotionWanted(world()));
    if (MusicText) MusicText->text = volumeWords(Prefs().GetInt(keys::kMusicVolumeDown));
    if (EffectsText) EffectsText->text = volumeWords(Prefs().GetInt(keys::kEffectsVolumeDown));
    if (TimeText) TimeText->text = timeWords(Prefs().GetInt(keys::kPlayTimeLimit));
}

void GrownUpsCorner::stepKey(const char* key, int count) {
    // Clamps before stepping, so a stored value out of range comes back into the cycle. With a
    // count of 4, 1 gives 2 and 3 gives (3 + 1) % 4 = 0; a stored 9 is first clamped to 3 and so
    // also gives 0.
    Prefs().SetInt(key, (std::clamp(Prefs().GetInt(key), 0, count - 1) + 1) % count);
}

void GrownUpsCorner::AssistClick() {
    // Any value other than 0 counts as on, here as in refresh(), and is turned to 0.
    Prefs().SetInt(keys::kAssistMode, Prefs().GetInt(keys::kAssistMode) != 0 ? 0 : 1);
    applyAssistMode(world());
    refresh();
}

void GrownUpsCorner::MusicClick() {
    stepKey(keys::kMusicVolumeDown, kVolumeSteps);
    applyCalmPlay(world());
    refresh();
}

void GrownUpsCorner::EffectsClick() {
    stepKey(keys::kEffectsVolumeDown, kVolumeSteps);
    applyCalmPlay(world());
    refresh();
}

void GrownUpsCorner::MotionClick() {
    // From here on the grown-up's word holds, whatever the system asks.
    const bool calmNow = reducedMotionWanted(world());
    // Stores the opposite of the effective state as an explicit choice, so a press changes the
    // motion even when the current state did not come from this key.
    Prefs().SetInt(keys::kReducedMotion, static_cast<int>(calmNow ? MotionChoice::Full : MotionChoice::Calm));
    applyCalmPlay(world());
    refresh();
}

void GrownUpsCorner::TimeClick() {
    const int now = Prefs().GetInt(keys::kPlayTimeLimit);
    // Off is the fallback: a stored value that is not among the choices finds no match below and
    // becomes 0. Otherwise the next choice is taken, so 10 gives 20, and 30 at index 3 wraps to (3
    // + 1) % 4 = 0.
    int next = kPlayTimeChoices[0];
    for (size_t i = 0; i < std::size(kPlayTimeChoices); ++i)
        if (kPlayTimeChoices[i] == now) next = kPlayTimeChoices[(i + 1) % std::size(kPlayTimeChoices)];
    Prefs().SetInt(keys::kPlayTimeLimit, next);
    // The limit counts from the moment it is set.
    restartPlayTime(world());
    refresh();
}

void GrownUpsCorner::PrivacyClick() { AdService().openPrivacyPolicy(); }

void GrownUpsCorner::SaveClick() {
    const std::string said = exportAlbumPictures(world());
    log::info("grown-ups' corner: " + said);
    if (SavedText) SavedText->text = said;
}

void GrownUpsCorner::Close() { gameObject().SetActive(false); }

void GrownUpsCorner::describe(cb::TypeBuilder<GrownUpsCorner>& t) {
    t.field("AssistSwitch", &GrownUpsCorner::AssistSwitch)
        .field("MotionSwitch", &GrownUpsCorner::MotionSwitch)
        .field("OnSp", &GrownUpsCorner::OnSp)
        .field("OffSp", &GrownUpsCorner::OffSp)
        .field("MusicText", &GrownUpsCorner::MusicText)
        .field("EffectsText", &GrownUpsCorner::EffectsText)
        .field("TimeText", &GrownUpsCorner::TimeText)
        .field("SavedText", &GrownUpsCorner::SavedText)
        .method("Ask", &GrownUpsCorner::Ask)
        .method("AssistClick", &GrownUpsCorner::AssistClick)
        .method("MusicClick", &GrownUpsCorner::MusicClick)
        .method("EffectsClick", &GrownUpsCorner::EffectsClick)
        .method("MotionClick", &GrownUpsCorner::MotionClick)
        .method("TimeClick", &GrownUpsCorner::TimeClick)
        .method("PrivacyClick", &GrownUpsCorner::PrivacyClick)
        .method("SaveClick", &GrownUpsCorner::SaveClick)
        .method("Close", &GrownUpsCorner::Close);
}
