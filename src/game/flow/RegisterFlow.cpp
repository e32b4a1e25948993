#include "engine/scene/Registry.h"
#include "game/audio/BgSoundHandler.h"
#include "game/flow/LevelMenager.h"
#include "game/flow/AnimCom.h"
#include "game/flow/LoadingHandler.h"
#include "game/flow/Mainmenu.h"
#include "game/flow/SplashObj.h"
#include "game/flow/BgHandler.h"
#include "game/flow/HomeBtn.h"
#include "game/flow/ListScroller.h"
#include "game/flow/NextBtnDelay.h"
#include "game/flow/PanelPopIn.h"
#include "game/flow/PermanentRewardedAdAdapter.h"
#include "game/flow/SelectionObj.h"

void registerFlowComponents(cb::Registry& reg) {
    reg.add<SplashObj>("SplashObj").field("FillBar", &SplashObj::FillBar);
    reg.add<LevelMenager>("LevelMenager")
        .field("LevelText", &LevelMenager::LevelText)
        .sceneField("SceneNames", &LevelMenager::SceneNames)
        .sceneField("AfterBakeScenes", &LevelMenager::AfterBakeScenes)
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
    reg.add<SelectionObj>("SelectionObj")
        .field("CakeParent", &SelectionObj::CakeParent)
        .sceneField("SceneNames", &SelectionObj::SceneNames)
        .sceneField("AfterBakeScenes", &SelectionObj::AfterBakeScenes)
        .field("_BgSoundHandler", &SelectionObj::_BgSoundHandler)
        .field("AllCake", &SelectionObj::AllCake)
        .field("DrakCake", &SelectionObj::DrakCake)
        .method("ShowBanner", &SelectionObj::ShowBanner)
        .method("UnlockAllCake", &SelectionObj::UnlockAllCake)
        .method("DollInt", &SelectionObj::DollInt)
        .method("Levelstart", &SelectionObj::Levelstart)
        .method("BakeClick", &SelectionObj::BakeClick);
    reg.add<HomeBtn>("HomeBtn").sceneMethod("SceneGo", &HomeBtn::SceneGo).method("SetAnalytic", &HomeBtn::SetAnalytic);
    reg.add<NextBtnDelay>("NextBtnDelay");
    reg.add<BgHandler>("BgHandler")
        .field("Tables", &BgHandler::Tables)
        .field("Bgs", &BgHandler::Bgs)
        .field("Caramel_tableSp", &BgHandler::Caramel_tableSp)
        .field("Caramel_bgSp", &BgHandler::Caramel_bgSp)
        .field("Doll_tableSp", &BgHandler::Doll_tableSp)
        .field("Doll_bgSp", &BgHandler::Doll_bgSp);
    reg.add<PermanentRewardedAdAdapter>("PermanentRewardedAdAdapter")
        .field("OnRewardComplete", &PermanentRewardedAdAdapter::OnRewardComplete)
        .method("CallRewardedAd", &PermanentRewardedAdAdapter::CallRewardedAd);
    reg.add<PanelPopIn>("PanelPopIn")
        .field("Duration", &PanelPopIn::Duration)
        .field("StartScale", &PanelPopIn::StartScale)
        .field("EndScale", &PanelPopIn::EndScale)
        .field("Breathe", &PanelPopIn::Breathe)
        .field("OnShown", &PanelPopIn::OnShown);
    reg.add<ListScroller>("ListScroller")
        .field("Content", &ListScroller::Content)
        .field("TapSlop", &ListScroller::TapSlop);
}
