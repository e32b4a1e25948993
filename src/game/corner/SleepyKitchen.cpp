/*
 * Plays the falling-asleep scene as one coroutine started by Start(). Tweens for the veil, moon,
 * lamp, oven and z's run on their own while the waits between them set the pace; then the lullaby
 * is faded out and the rest screen is loaded. Each scene object is checked before use, so a scene
 * can leave some out.
 */
#include "game/corner/SleepyKitchen.h"

#include "engine/scene/Registry.h"
#include "engine/tween/TweenManager.h"
#include "game/corner/PlayTime.h"
#include "game/station/GameServices.h"

using namespace cb;

namespace {
constexpr float kFadeOut = 1.5f;
}

void SleepyKitchen::Start() { StartRoutine(Sleep()); }

Routine SleepyKitchen::Sleep() {
    if (Lullaby) Lullaby->Play();
    if (Dim) {
        // The veil starts out clear, whatever alpha the scene gave it, so the room darkens
        // gradually.
        Dim->color.a = 0;
        Tw().fade(*Dim, DimAlpha, 2.5f).ease(Ease::InOutSine);
    }
    if (Moon) Tw().fade(*Moon, 1.0f, 2.0f).delay(1.0f);
    co_await Wait(0.8f);
    if (Lamp) Tw().fade(*Lamp, 0.0f, 1.2f);
    if (Oven) Tw().scale(Oven->transform(), Vec3{1.03f, 0.97f, 1}, 1.6f).ease(Ease::InOutSine).loops(-1, LoopType::Yoyo);
    for (GameObject* z : Zs) {
        if (!z) continue;
        z->SetActive(true);
        const Vec3 from = z->transform().localPosition();
        Tw().localMove(z->transform(), from + Vec3{0.4f, 1.4f, 0}, 2.4f).ease(Ease::OutSine);
        if (auto* sr = z->GetComponent<SpriteRenderer>()) Tw().fade(*sr, 0.0f, 2.4f).ease(Ease::InSine);
        // The step of 0.9 seconds is shorter than the drift of 2.4, so up to three z's are in the
        // air at once.
        co_await Wait(0.9f);
    }
    // Waits out what is left of Seconds before the final fade: with 7 seconds and three z's, 7 -
    // 1.5 - 0.8 - 2.7 = 2 seconds. When the z's need more time than there is, the wait is 0 and
    // the scene runs longer than Seconds.
    co_await Wait(std::max(0.0f, Seconds - kFadeOut - 0.8f - 0.9f * static_cast<float>(Zs.size())));
    // The lullaby fades rather than stops with the scene.
    if (AudioSource* song = Lullaby)
        Tw().to(*song, [song] { return song->volume; }, [song](float v) { song->volume = v; }, 0.0f, kFadeOut)
            .ease(Ease::Linear);
    co_await Wait(kFadeOut);
    // The play-time redirect lets a request for the rest screen through while the resting flag is
    // set.
    world().LoadScene(game::kRestScene);
}

void SleepyKitchen::describe(cb::TypeBuilder<SleepyKitchen>& t) {
    t.field("Dim", &SleepyKitchen::Dim)
        .field("Oven", &SleepyKitchen::Oven)
        .field("Lamp", &SleepyKitchen::Lamp)
        .field("Zs", &SleepyKitchen::Zs)
        .field("Lullaby", &SleepyKitchen::Lullaby)
        .field("Moon", &SleepyKitchen::Moon)
        .field("DimAlpha", &SleepyKitchen::DimAlpha)
        .field("Seconds", &SleepyKitchen::Seconds);
}
