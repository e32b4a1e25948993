#pragma once
// The level manager: the progress counters, the level table (which cake each
// level is) and the progression events. Every other scene reaches the one
// that started last through crossScene(world).Instance; it is kept across
// scene loads.
#include <string>
#include <vector>

#include "engine/render/Text.h"
#include "game/station/GameComponent.h"

class LevelMenager : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<LevelMenager>& t);

    /// "Levels" runs over 0 .. kLevelCount-1 and wraps after the last cake.
    static constexpr int kLevelCount = 6;

    cb::Text* LevelText = nullptr;
    std::vector<std::string> SceneNames;
    std::vector<std::string> AfterBakeScenes;
    std::vector<int> DollCake_Nums;
    bool isLevelSelectFormSelection = false;

    void Start() override;
    void OnDestroy() override;

    void LevelUi();
    void LevelIncrease();
    void PlayBtn();
    void EndGameAnalytic();
    void ReplayGameAnalytic();
    /// "Levels", brought back into the table (and saved so) when the store
    /// holds a value outside it.
    int LevelIndex();
    /// The level number that Complete, Retry and Home events carry.
    int EventLevel() const;
    /// Sends "Progression", "Level_<level>", action to `analytics`.
    static void SendProgression(cb::Analytics& analytics, int level, const std::string& action);

private:
    cb::Text* labelSeen_ = nullptr;
    cb::Ref<cb::Text> label_;
};
