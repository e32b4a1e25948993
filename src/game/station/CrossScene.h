#pragma once
// What one scene hands the next for the whole run: the chosen cake, the
// managers other scenes reach, the doll decoration's pending switch. Never
// stored; each World has its own, so two games in one process never meet.
//
//   crossScene(world()).LoadScene = "BatterMake";   // the loading screen opens it
//
// Members keep the names the game's scenes and tables know them by.
#include <optional>
#include <string>

namespace cb {
class World;
}
class LevelMenager;
class LoadingHandler;
class BgSoundHandler;

namespace game {

struct CrossScene {
    /// The scene the loading screen opens next.
    std::string LoadScene;
    /// The doll's colour: 0 pink, 1 yellow, 2 blue, 3 second yellow.
    int DollCake_Num = 0;
    /// Where the selection screen's list slides to when it opens.
    float Cont_Pos = 0;
    /// The scene the oven leaves for.
    std::string AfterBakeScene;

    /// The level manager that started last (kept across scenes); null when
    /// none runs. Cleared by the manager as it goes.
    LevelMenager* Instance = nullptr;
    /// The loading screen now showing, null between loading screens.
    LoadingHandler* loadingInstance = nullptr;
    /// The music holder that woke last.
    BgSoundHandler* musicInstance = nullptr;

    /// A doll decoration button swaps the decoration scene, not the cake being
    /// made: Next then opens the lock (and the list row) this cake earns.
    struct DollEarned {
        std::string lock;
        float listPos = 0;
    };
    std::optional<DollEarned> dollEarned;
    /// The decoration scene a doll decoration button is opening.
    std::string dollSwitchingTo;
};

/// The cross-scene state of `world`, made empty with it.
CrossScene& crossScene(cb::World& world);

}  // namespace game
