#pragma once
// The grown-ups' corner: one panel behind the grown-ups' gate, reached from
// the settings. It holds what a parent sets for their child: assist mode,
// calm play (music and effects volumes, reduced motion), a time to stop,
// the privacy page and the album's pictures to keep. Every choice is stored
// at once and shown from the store on each opening, so it survives a restart.
//
//   GrownUpsCorner::open(world);  // asks the gate first
#include <functional>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "game/station/GameComponent.h"

class GrownUpsCorner : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<GrownUpsCorner>& t);

    static constexpr const char* kPrefab = "GrownUpsCorner";

    cb::Image* AssistSwitch = nullptr;
    cb::Image* MotionSwitch = nullptr;
    const cb::Sprite* OnSp = nullptr;
    const cb::Sprite* OffSp = nullptr;
    cb::Text* MusicText = nullptr;
    cb::Text* EffectsText = nullptr;
    cb::Text* TimeText = nullptr;
    cb::Text* SavedText = nullptr;

    /// Shows the gate over the current scene and the corner once it is passed.
    static void open(cb::World& world);
    /// The corner at once (the gate was passed); null when its prefab does not load.
    static GrownUpsCorner* show(cb::World& world);
    /// Whether the corner is open over the current scene.
    static bool showing(cb::World& world);
    /// What stands before a link out: the gate, except from inside the
    /// corner, whose grown-up has just passed it.
    static void askBeforeLinkOut(cb::World& world, std::function<void()> pass);

    void OnEnable() override;

    /// The settings' grown-ups button: the gate, then this corner.
    void Ask() { open(world()); }

    void AssistClick();
    void MusicClick();
    void EffectsClick();
    void MotionClick();
    void TimeClick();
    void PrivacyClick();
    void SaveClick();
    void Close();

    /// The words each choice shows ("full", "half", "low", "off"; "off", "10 min", ...).
    static std::string volumeWords(int stepsDown);
    static std::string timeWords(int minutes);

private:
    void refresh();
    void stepKey(const char* key, int count);
};
