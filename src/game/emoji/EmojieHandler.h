#pragma once
// Bursts of emojis of one mood at random points around a centre on the screen
// canvas. Scenes start them from events (ShowHappy 5 when a station is done),
// and the space key starts one of `emojiCount` emojis of mood `type`.
#include <vector>

#include "engine/render/RectTransform.h"
#include "game/station/GameComponent.h"
#include "game/emoji/Emoji.h"

class PlayGif;

class EmojieHandler : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<EmojieHandler>& t);

    std::vector<Emoji> sadEmojies;
    std::vector<Emoji> happyEmojies;
    std::vector<Emoji> angryEmojies;
    cb::RectTransform* centerPoint = nullptr;
    float boundsFromCenter = 0;  // half the side of the spawn square, world units
    cb::GameObject* canvas = nullptr;
    cb::GameObject* emojiPlayer = nullptr;  // the template that is cloned
    PlayGif* playgif = nullptr;             // the template's animator
    int emojiCount = 1;
    EmojiType type = EmojiType::Happy;

    static constexpr float kSpawnGap = 0.25f;
    /// The most emojis a burst shows under reduced motion.
    static constexpr int kCalmCount = 2;

    /// Starts a burst and returns at once; bursts may overlap.
    void ShowEmojies(EmojiType emojiType, int count);
    /// A burst of `emojiCount` emojis of mood `type`, as the space key makes.
    void ShowEmojies() { ShowEmojies(type, emojiCount); }
    void ShowHappy(int count) { ShowEmojies(EmojiType::Happy, count); }
    void ShowSad(int count) { ShowEmojies(EmojiType::Sad, count); }
    void ShowAngry(int count) { ShowEmojies(EmojiType::Angry, count); }

    void FixedUpdate() override;
    void Update() override;

private:
    cb::Routine InstentiateEmojies(EmojiType emojiType, int count);
    void spaceKey();
    long long spaceFrame_ = -1;  // the frame whose space press was taken
};
