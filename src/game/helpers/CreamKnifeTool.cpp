#include "game/helpers/CreamKnifeTool.h"

#include "engine/scene/GameObject.h"
#include "game/helpers/CreamKnifeDrag.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

namespace game {

cb::Routine CreamKnifeTool::arrive(cb::GameObject& plate, cb::GameObject& bowl, cb::GameObject& knife,
                                   cb::GameObject* creamOnBlade, cb::AudioSource* enterSound) {
    tweensOf(plate).localMoveX(plate.transform(), 0, 0.5f);
    play(enterSound);
    co_await cb::Wait(0.4);

    tweensOf(bowl).jumpLocal(bowl.transform(), {0, 2.54f, 0}, 1, 1, 0.5f);
    co_await cb::Wait(0.5);

    co_await scoop(knife, creamOnBlade);
    co_await settle(knife);
}

cb::Routine CreamKnifeTool::scoop(cb::GameObject& knife, cb::GameObject* creamOnBlade) {
    cb::Transform& t = knife.transform();
    cb::TweenManager& tw = tweensOf(knife);
    tw.localMoveX(t, 4.15f, 0.3f).loops(4, cb::LoopType::Restart);
    tw.rotateLocal(t, {0, 0, 99}, 0.3f).loops(4, cb::LoopType::Restart);
    if (creamOnBlade) tw.scale(creamOnBlade->transform(), 1.0f, 0.7f);
    co_await cb::Wait(1.4);
}

cb::Routine CreamKnifeTool::settle(cb::GameObject& knife) {
    tweensOf(knife).jumpLocal(knife.transform(), {2.11f, 0, 0}, 5, 1, 0.5f);
    tweensOf(knife).rotateLocal(knife.transform(), {0, 0, 10}, 0.5f);
    co_await cb::Wait(0.5);
}

cb::Routine CreamKnifeTool::leave(cb::GameObject& knife) {
    co_await cb::Wait(0.5);
    // The knife has no parent now: this is a world place.
    tweensOf(knife).jump(knife.transform(), {12, 2.54f, 0}, 1, 1, 0.5f);
    co_await cb::Wait(0.5);
}

bool CreamKnifeTool::handOver(cb::GameObject& knife) {
    // The settling hop may have a last step to write; it must land before the
    // knife's local space becomes the world's, or that step would throw it.
    tweensOf(knife).kill(knife.transform(), true);
    knife.transform().setParent(nullptr, true);
    given_ = true;
    if (covered_) return false;
    knife.AddComponent<CreamKnifeDrag>();
    return true;
}

bool CreamKnifeTool::covered(cb::GameObject& knife) {
    if (covered_) return false;
    covered_ = true;
    if (auto* drag = knife.GetComponent<CreamKnifeDrag>()) cb::Component::Destroy(drag);
    return given_;
}

}  // namespace game
