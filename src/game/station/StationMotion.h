#pragma once
// What the stations share: a piece hopping in onto its marker and away again,
// a container tipping to pour and righting itself, and the small null-safe
// calls on scene bindings that every step table is made of.
//
//   hopTo(*SugarBox, *SugarPos, 0.5f);                 // entry hop, arc 1, one hop
//   co_await tip(*SugarBox, 110, 0.5f, cb::Ease::InBounce);   // tip over the bowl, then go on
#include <initializer_list>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/RectTransform.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenManager.h"

namespace game {

/// Arc move of `mover` to the local position of `marker`: `height` world units
/// high, one hop, never snapped. The marker's position is read now.
cb::Tween hopTo(cb::GameObject& mover, const cb::GameObject& marker, float seconds, float height = 1);
/// The same arc, aimed at the marker's world position taken as a local target
/// (for a mover whose parent's space is the world's, such as the pouring bowl).
cb::Tween hopToWorldOf(cb::GameObject& mover, const cb::GameObject& marker, float seconds, float height = 1);
/// Turns `obj` about the screen's normal to `degrees` (to pour, or back at 0).
cb::Tween tipTo(cb::GameObject& obj, float degrees, float seconds, cb::Ease ease);

// The same motions to await in a step table: each ends when it is over.
//   co_await hop(*Egg, *OpenPos, 0.4f);
cb::Routine hop(cb::GameObject& mover, const cb::GameObject& marker, float seconds, float height = 1);
cb::Routine hopToWorld(cb::GameObject& mover, const cb::GameObject& marker, float seconds, float height = 1);
cb::Routine tip(cb::GameObject& obj, float degrees, float seconds, cb::Ease ease);
/// Slides a bar or button of the interface to its anchored y (they wait below
/// the screen and come up into view), after `delay`.
void slideTo(cb::RectTransform* rect, float anchoredY, float seconds, float delay = 0);
/// Slides a bar of the interface back down below the screen (its own height
/// and a margin under the bottom edge) and puts it away there, so a bar that
/// made way for the next takes no more presses.
void slideAway(cb::RectTransform* rect, float seconds);

void play(cb::AudioSource* s);
void stop(cb::AudioSource* s);
void show(cb::GameObject* g, bool on);
void enable(cb::Component* c, bool on);

/// The check behind GameComponent::bound() (stations ask that, once): false,
/// with one error line per missing binding naming the object and the field,
/// when any field declared as required is unset; a station that
/// lacks a binding it moves stays where it is instead of crashing.
bool bindingsPresent(const cb::Component& station);

}  // namespace game
