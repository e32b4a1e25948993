/*
 * Sifts flour while the sieve is held: a press sets it swinging and raises flouring, Update then
 * moves flour from sieve to bowl by changing two heights, and a release stops it. Progress lives
 * in the bowl heap's own scale, so it carries over from press to press. Once the heap is full, the
 * next release or press goes to onFalse, which removes the sieve and fires OnComplete.
 */
#include "game/batter/StainerController.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Registry.h"
#include "game/station/GameServices.h"
#include "game/station/StationMotion.h"

using namespace cb;
using namespace game;

void StainerController::Start() {
    if (!bound())
        return;
    StartRoutine(Entry());
}

Routine StainerController::Entry() {
    show(bar, true);
    Tw().scale(Stainer->transform(), 0.51f, 0.3f).ease(Ease::OutBounce);
    co_await Wait(0.3);

    show(Indi, true);
}

bool StainerController::heapFull() const { return BowlFlour->transform().localScale().y >= kFull; }

bool StainerController::working() const {
    // The sieve's collider doubles as the "not finished" mark: onFalse destroys it, and from then
    // on presses and releases are ignored, so the station cannot complete twice.
    return bound() && Stainer->GetComponent<BoxCollider2D>();
}

void StainerController::OnStainerDown() {
    if (!working()) return;
    // A press on a full heap finishes the station instead of starting another swing.
    if (heapFull()) {
        onFalse();
        return;
    }
    show(Indi, false);
    Transform& sieve = Stainer->transform();
    // The yoyo runs between where the sieve stands and -0.7, so it is first put at 0.7 to swing
    // evenly about the middle.
    sieve.setLocalPosition({0.7f, 0, 0});
    Tw().localMoveX(sieve, -0.7f, 0.3f).loops(-1, LoopType::Yoyo);
    if (FlourPar) FlourPar->Play();
    flouring = true;
    play(StainerSound);
}

void StainerController::OnStainerUp() {
    if (!working()) return;
    // The usual way to the end: the heap filled during the hold, and this release finishes the
    // station.
    if (heapFull()) {
        onFalse();
        return;
    }
    show(Indi, true);
    flouring = false;
    // The swing loops without end, so it is killed before the sieve is sent back to the middle.
    Tw().kill(Stainer->transform());
    Tw().localMoveX(Stainer->transform(), 0, 0.1f);
    if (FlourPar) FlourPar->Stop();
    stop(StainerSound);
}

void StainerController::Update() {
    // At full height the flour stops, but the swing and the sound go on until the release.
    if (!flouring || heapFull()) return;
    const float dt = world().deltaTime();
    Transform& inSieve = StainerFlour->transform();
    Transform& heap = BowlFlour->transform();
    Vec3 s = inSieve.localScale();
    inSieve.setLocalScale({s.x, s.y - 0.19f * dt, s.z});
    Vec3 h = heap.localScale();
    heap.setLocalScale({h.x, h.y + 0.18f * dt, h.z});
    // The bar fills in 3.3 seconds of holding, in which the heap grows by 0.594 (3.3 x 0.18) and
    // the sieve's flour drops by 0.627. The end is judged by the heap, not by the bar.
    if (fillBar) fillBar->fillAmount = clamp01(fillBar->fillAmount + dt / 3.3f);
}

void StainerController::onFalse() {
    show(Indi, false);
    flouring = false;
    Transform& sieve = Stainer->transform();
    // The swing and the sound may still be running when a release leads here, so this stops them
    // itself before the sieve hops away.
    Tw().kill(sieve);
    Tw().localMoveX(sieve, 0, 0.1f);
    if (FlourPar) FlourPar->Stop();
    stop(StainerSound);
    Destroy(Stainer->GetComponent<BoxCollider2D>());
    hopTo(*Stainer, *destPos, 0.3f);
    Vibrate(10);
    OnComplete.Invoke();
}

void StainerController::describe(cb::TypeBuilder<StainerController>& t) {
    t.required("Stainer", &StainerController::Stainer)
        .required("StainerFlour", &StainerController::StainerFlour)
        .required("BowlFlour", &StainerController::BowlFlour)
        .required("destPos", &StainerController::destPos)
        .field("FlourPar", &StainerController::FlourPar)
        .field("StainerSound", &StainerController::StainerSound)
        .field("bar", &StainerController::bar)
        .field("fillBar", &StainerController::fillBar)
        .field("Indi", &StainerController::Indi)
        .field("OnComplete", &StainerController::OnComplete)
        .method("OnStainerDown", &StainerController::OnStainerDown)
        .method("OnStainerUp", &StainerController::OnStainerUp);
}
