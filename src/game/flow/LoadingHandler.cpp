#include "game/flow/LoadingHandler.h"

#include "engine/scene/Registry.h"
#include "engine/tween/Ease.h"
#include "game/ProgressKeys.h"
#include "game/flow/SceneFallback.h"
#include "game/station/CrossScene.h"
#include "game/station/GameServices.h"

using namespace cb;
using namespace game;

// Starts when the handler is created, so the decision time counts from the load.
void LoadingHandler::Awake() {
    crossScene(world()).loadingInstance = this;
    // Every passage comes through here: one to a scene that will not open
    // must bring the child back to the menu, whoever started the game.
    if (!world().onSceneLoadFailed) installSceneFallback(world());
    // The next scene's pictures decode while the cake bakes here.
    world().prepareScene(crossScene(world()).LoadScene);
    StartRoutine(AdStart());
}

void LoadingHandler::OnDestroy() {
    LoadingHandler*& instance = crossScene(world()).loadingInstance;
    if (instance == this) instance = nullptr;
}

Routine LoadingHandler::AdStart() {
    if (Cake) Tw().localMoveY(Cake->transform(), -1.52f, 0.2f).ease(Ease::OutBounce);
    co_await Wait(0.2);
    if (CakeBone1) Tw().localMoveY(CakeBone1->transform(), -0.434f, 0.6f).loops(-1, LoopType::Yoyo);
    co_await Wait(0.3);
    if (UpperCream) Tw().scale(UpperCream->transform(), 1.0f, 0.2f);
    co_await Wait(0.2);
    if (LowerCream) Tw().scale(LowerCream->transform(), 1.0f, 0.2f);
    co_await Wait(0.2);
    for (GameObject* dot : AllCream) {
        if (dot) Tw().scale(dot->transform(), 1.0f, 0.1f);
        co_await Wait(0.05);
    }
    if (Ingre) Tw().scale(Ingre->transform(), 1.0f, 0.2f);
    co_await Wait(0.2);
    if (Prefs().GetInt(game::keys::kFirstTime) == 1 && AdService().isInterstitialReady() && LoadingAdPanel) {
        LoadingAdPanel->SetActive(true);  // the panel's relay takes it from here
    } else {
        LoadScene();
    }
}

void LoadingHandler::LoadLevel() {
    if (LoadingAdPanel) LoadingAdPanel->SetActive(false);
    Invoke("LoadScene", 1.0f);
}

void LoadingHandler::LoadScene() { world().LoadScene(crossScene(world()).LoadScene); }

void LoadingHandler::describe(cb::TypeBuilder<LoadingHandler>& t) {
    t.field("UpperCream", &LoadingHandler::UpperCream)
        .field("LowerCream", &LoadingHandler::LowerCream)
        .field("Ingre", &LoadingHandler::Ingre)
        .field("CakeBone1", &LoadingHandler::CakeBone1)
        .field("Cake", &LoadingHandler::Cake)
        .field("AllCream", &LoadingHandler::AllCream)
        .field("LoadingAdPanel", &LoadingHandler::LoadingAdPanel)
        .method("LoadLevel", &LoadingHandler::LoadLevel)
        .method("LoadScene", &LoadingHandler::LoadScene);
}
