#pragma once
// The cake selection screen: every cake as a bright (earned) or dark picture
// in a list that slides to where the last finished cake left it.
#include <string>
#include <vector>

#include "engine/render/RectTransform.h"
#include "game/station/GameComponent.h"

class BgSoundHandler;

class SelectionObj : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<SelectionObj>& t);

    cb::RectTransform* CakeParent = nullptr;
    std::vector<std::string> SceneNames;
    std::vector<std::string> AfterBakeScenes;
    BgSoundHandler* _BgSoundHandler = nullptr;
    std::vector<cb::GameObject*> AllCake;
    std::vector<cb::GameObject*> DrakCake;

    void Start() override;

    void ShowBanner();
    void UnlockAllCake();
    void DollInt(int i);
    void Levelstart(int i);
    void BakeClick(int i);

private:
    void open(int i);
};
