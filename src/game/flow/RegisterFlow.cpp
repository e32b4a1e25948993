#include "engine/scene/Registry.h"
#include "game/flow/LevelMenager.h"
#include "game/flow/LoadingHandler.h"
#include "game/flow/Mainmenu.h"
#include "game/flow/SplashObj.h"

void registerFlowComponents(cb::Registry& reg) {
    reg.add<SplashObj>("SplashObj").field("FillBar", &SplashObj::FillBar);
    reg.add<LevelMenager>("LevelMenager")
        .field("LevelText", &LevelMenager::LevelText)
        .field("SceneNames", &LevelMenager::SceneNames)
        .field("AfterBakeScenes", &LevelMenager::AfterBakeScenes)
        .field("DollCake_Nums", &LevelMenager::DollCake_Nums)
        .method("LevelUi", &LevelMenager::LevelUi)
        .method("LevelIncrease", &LevelMenager::LevelIncrease)
        .method("PlayBtn", &LevelMenager::PlayBtn)
        .method("EndGameAnalytic", &LevelMenager::EndGameAnalytic)
        .method("ReplayGameAnalytic", &LevelMenager::ReplayGameAnalytic);
    reg.add<Mainmenu>("Mainmenu").method("PlayBtn", &Mainmenu::PlayBtn).method("Selection", &Mainmenu::Selection);
    reg.add<LoadingHandler>("LoadingHandler")
        .field("UpperCream", &LoadingHandler::UpperCream)
        .field("LowerCream", &LoadingHandler::LowerCream)
        .field("Ingre", &LoadingHandler::Ingre)
        .field("CakeBone1", &LoadingHandler::CakeBone1)
        .field("Cake", &LoadingHandler::Cake)
        .field("AllCream", &LoadingHandler::AllCream)
        .field("LoadingAdPanel", &LoadingHandler::LoadingAdPanel)
        .method("LoadLevel", &LoadingHandler::LoadLevel)
        .method("LoadScene", &LoadingHandler::LoadScene);
    reg.add<AnimCom>("AnimCom").method("LoadAd", &AnimCom::LoadAd).method("SetActiveFalse", &AnimCom::SetActiveFalse);
}
