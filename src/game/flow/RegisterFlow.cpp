/*
 * Gives the registry the flow components of the game, one add call for each, under a name that
 * matches the class. Each name is a separate string literal, so renaming a class does not change
 * the name it is registered under; the two must be kept in step by hand.
 */
#include "engine/scene/Registry.h"
#include "game/flow/AnimCom.h"
#include "game/flow/BgHandler.h"
#include "game/flow/HomeBtn.h"
#include "game/flow/LevelMenager.h"
#include "game/flow/ListScroller.h"
#include "game/flow/LoadingHandler.h"
#include "game/flow/Mainmenu.h"
#include "game/flow/NextBtnDelay.h"
#include "game/flow/PanelPopIn.h"
#include "game/flow/PermanentRewardedAdAdapter.h"
#include "game/flow/SelectionObj.h"
#include "game/flow/SplashObj.h"

void registerFlowComponents(cb::Registry& reg) {
    reg.add<SplashObj>("SplashObj");
    reg.add<LevelMenager>("LevelMenager");
    reg.add<Mainmenu>("Mainmenu");
    reg.add<LoadingHandler>("LoadingHandler");
    reg.add<AnimCom>("AnimCom");
    reg.add<SelectionObj>("SelectionObj");
    reg.add<HomeBtn>("HomeBtn");
    reg.add<NextBtnDelay>("NextBtnDelay");
    reg.add<BgHandler>("BgHandler");
    reg.add<PermanentRewardedAdAdapter>("PermanentRewardedAdAdapter");
    reg.add<PanelPopIn>("PanelPopIn");
    reg.add<ListScroller>("ListScroller");
}
