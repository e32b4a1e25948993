/*
 * Takes the strawberries one at a time through a loop of two routines joined by an event.
 * Strawberry_Work() brings in the berry at Counter, arms the knife and ends; OnKnife_Comp() then
 * starts KnifeCompWork(), which splits the berry, advances Counter and starts Strawberry_Work()
 * again. When Counter reaches the end of the list, the same routine clears the board and hands
 * over. Parts and tempStawberrieChild hold the pieces of the current berry between these steps.
 */
#include "game/strawberry/CutController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"
#include "game/strawberry/KnifeHandler.h"

using namespace cb;
using namespace game;

namespace {
// Counted from zero, so this is the third child.
constexpr int kCutFaceChild = 2;
}

void CutController::Start() {
    if (!bound()) return;
    StartRoutine(Strawberry_Work());
}

Routine CutController::Strawberry_Work() {
    const int count = static_cast<int>(Strawberries.size());
    // A missing entry is a broken scene; it is passed over rather than stopping the station.
    while (Counter < count && !Strawberries[static_cast<size_t>(Counter)]) {
        log::error("CutController on " + gameObject().path() + ": Strawberries[" + std::to_string(Counter) +
                   "] is not bound; skipped");
        ++Counter;
    }

    if (Counter < count) {
        GameObject& berry = *Strawberries[static_cast<size_t>(Counter)];
        // Filled in child order, which fixes the roles later: Parts[0] is thrown aside and
        // Parts[1] gives way to the cut face. With fewer than two, the station goes on and
        // KnifeCompWork() skips what it lacks.
        Parts.clear();
        for (const auto& child : berry.children())
            if (auto* rb = child->GetComponent<Rigidbody2D>()) Parts.push_back(rb);
        if (Parts.size() < 2)
            log::error("CutController: strawberry " + berry.path() + " has " + std::to_string(Parts.size()) +
                       " pieces with a Rigidbody2D; it needs two");

        Transform& t = berry.transform();
        Tw().jump(t, {StarwberryPos.x, StarwberryPos.y, 0}, 1, 1, 0.4f);
        Tw().scale(t, Vec3{1, 1, 1}, 0.4f);
        Tw().rotate(t, {0, 0, 0}, 0.4f);
        // Shorter than the berry's 0.4 s flight, so the knife sets off while the berry is still
        // landing.
        co_await Wait(0.3);

        Knife->gameObject().SetActive(true);
        Tw().move(Knife->transform(), {KnifePos.x, KnifePos.y, 0}, 0.4f);
        play(EnterSound);
        Tw().rotate(Knife->transform(), {0, 0, 0}, 0.4f);
        co_await Wait(0.4);

        // Arms the knife: it was disabled after the last chop (or starts so).
        Knife->setEnabled(true);
        co_return;
    }

    // Skipped entries raise Counter too, so the event is held back only for an empty list.
    if (Counter > 0) OnComplete.Invoke();
    Tw().jumpLocal(Knife->transform(), {10, 2, 0}, 1, 1, 0.5f);
    // The berries become children of the tray so that they ride out with it.
    for (GameObject* berry : Strawberries)
        if (berry) berry->transform().setParent(&CuttingTray->transform(), true);
    Tw().localMoveX(CuttingTray->transform(), -10, 0.5f);
    co_await Wait(0.5);

    HandOverTo(kNextScene);
}

void CutController::OnKnife_Comp() {
    const int count = static_cast<int>(Strawberries.size());
    // A chop with no strawberry waiting (a stray event) must not advance the count twice.
    if (!bound() || splitting_ || Counter >= count || !Strawberries[static_cast<size_t>(Counter)]) return;
    GameObject& berry = *Strawberries[static_cast<size_t>(Counter)];
    tempStawberrieChild = berry.childCount() > kCutFaceChild ? berry.child(kCutFaceChild) : nullptr;
    if (!tempStawberrieChild) log::error("CutController: strawberry " + berry.path() + " has no cut face (third child)");
    StartRoutine(KnifeCompWork());
}

Routine CutController::KnifeCompWork() {
    // Stays up until Counter has moved on, so that a second chop event during the split is
    // ignored.
    splitting_ = true;
    for (Rigidbody2D* rb : Parts)
        if (rb) rb->bodyType = RigidbodyType2D::Dynamic;
    co_await Wait(0.9);

    if (Parts.size() >= 2 && Parts[1]) {
        // The cut face appears where the second piece has got to after 0.9 s of physics.
        if (tempStawberrieChild) tempStawberrieChild->transform().setPosition(Parts[1]->transform().position());
        Parts[1]->gameObject().SetActive(false);
    }
    show(tempStawberrieChild, true);
    co_await Wait(0.2);

    Transform& k = Knife->transform();
    // Two runs of 0.2 s end 0.1 s after the wait below. If another berry follows,
    // Strawberry_Work() first moves the knife 0.3 s after it starts, so the two do not overlap.
    Tw().rotate(k, {0, 0, -12}, 0.2f).loops(2, LoopType::Restart);
    Tw().localMoveX(k, k.localPosition().x + 1, 0.2f).loops(2, LoopType::Restart);
    if (!Parts.empty() && Parts[0]) {
        Parts[0]->AddForce({7, 0.7f}, ForceMode2D::Impulse);
        Parts[0]->setAngularVelocity(world().random().range(-300.0f, 300.0f));
    }
    // Counter still points at the berry just cut, because it advances only after the next wait.
    if (Counter < static_cast<int>(Strawberries.size()) && Strawberries[static_cast<size_t>(Counter)])
        Tw().scale(Strawberries[static_cast<size_t>(Counter)]->transform(), Vec3{0.7f, 0.7f, 0.7f}, 0.2f);
    co_await Wait(0.3);

    // Must come before Strawberry_Work() starts, since that routine picks its berry by Counter and
    // would otherwise bring in the same one again.
    ++Counter;
    Parts.clear();
    splitting_ = false;
    StartRoutine(Strawberry_Work());
}

void CutController::describe(cb::TypeBuilder<CutController>& t) {
    t.field("StarwberryPos", &CutController::StarwberryPos)
        .field("KnifePos", &CutController::KnifePos)
        .field("Strawberries", &CutController::Strawberries)
        .required("Knife", &CutController::Knife)
        .required("CuttingTray", &CutController::CuttingTray)
        .field("EnterSound", &CutController::EnterSound)
        .field("OnComplete", &CutController::OnComplete)
        .method("OnKnife_Comp", &CutController::OnKnife_Comp);
}
