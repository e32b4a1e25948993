#pragma once
// The home button of every scene: back to the given scene through the
// loading screen, telling analytics the level was left.
#include <string>

#include "game/station/GameComponent.h"

class HomeBtn : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<HomeBtn>& t);

    void SceneGo(const std::string& SceneName);
    void SetAnalytic();
};
