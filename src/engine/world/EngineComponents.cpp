// Every engine component type that scene files may name; each describes its
// fields beside its class. Bases come before the types derived from them.
#include "engine/audio/AudioSource.h"
#include "engine/render/PaintMask.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/FrameAnimator.h"
#include "engine/render/KeyframeAnimator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Graphic.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/scene/Registry.h"

namespace cb {

// Fills the registry with the engine's component types, each under the name that scene files use
// for it, so changing a string here breaks the files that hold the old one. A new type needs its
// line here before a scene file can name it.
void registerEngineComponents(Registry& reg) {
    reg.add<Camera>("Camera");
    reg.add<Collider2D>("Collider2D");
    // The second template argument is the base, which has to be registered by then: Collider2D
    // stands above its three shapes for this reason.
    reg.addDerived<BoxCollider2D, Collider2D>("BoxCollider2D");
    reg.addDerived<CircleCollider2D, Collider2D>("CircleCollider2D");
    reg.addDerived<PolygonCollider2D, Collider2D>("PolygonCollider2D");
    reg.add<Rigidbody2D>("Rigidbody2D");
    reg.add<SpriteRenderer>("SpriteRenderer");
    // SpriteRenderer is both a component of its own and a base, so its line must stay above this
    // one.
    reg.addDerived<SkinnedSprite, SpriteRenderer>("SkinnedSprite");
    reg.add<FrameAnimator>("FrameAnimator");
    reg.add<KeyframeAnimator>("KeyframeAnimator");
    reg.add<ParticleSystem>("ParticleSystem");
    reg.add<Canvas>("Canvas");
    reg.add<CanvasScaler>("CanvasScaler");
    reg.add<RectTransform>("RectTransform");
    reg.add<Graphic>("Graphic");
    // Image and Text both build on Graphic, added just before.
    reg.addDerived<Image, Graphic>("Image");
    reg.addDerived<Text, Graphic>("Text");
    reg.add<Button>("Button");
    reg.add<AudioSource>("AudioSource");
    reg.add<PaintMask>("PaintMask");
}

}  // namespace cb
