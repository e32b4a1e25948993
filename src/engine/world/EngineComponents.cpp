// Every engine component type that scene files may name, with its fields.
#include "engine/audio/AudioSource.h"
#include "engine/render/PaintMask.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/PhysicsComponents.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UI.h"
#include "engine/scene/Registry.h"

namespace cb {

void registerEngineComponents(Registry& reg) {
    reg.add<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("isMain", &Camera::isMain)
        .field("depth", &Camera::depth);

    reg.add<Collider2D>("Collider2D").field("offset", &Collider2D::offset).field("isTrigger", &Collider2D::isTrigger);
    reg.addDerived<BoxCollider2D, Collider2D>("BoxCollider2D").field("size", &BoxCollider2D::size);
    reg.addDerived<CircleCollider2D, Collider2D>("CircleCollider2D").field("radius", &CircleCollider2D::radius);
    reg.addDerived<PolygonCollider2D, Collider2D>("PolygonCollider2D").field("points", &PolygonCollider2D::points);
    registerPhysicsComponents(reg);

    // Rendering ------------------------------------------------------------------
    reg.add<SpriteRenderer>("SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("sortingOrder", &SpriteRenderer::order)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
    reg.addDerived<SkinnedSprite, SpriteRenderer>("SkinnedSprite")
        .field("bones", &SkinnedSprite::bones)
        .field("columns", &SkinnedSprite::columns)
        .field("rows", &SkinnedSprite::rows);

    reg.add<FrameAnimator>("FrameAnimator")
        .field("frames", &FrameAnimator::frames)
        .field("frameRate", &FrameAnimator::frameRate)
        .field("loop", &FrameAnimator::loop)
        .method("setFrame", &FrameAnimator::setFrame);
    reg.add<KeyframeAnimator>("KeyframeAnimator")
        .field("tracks", &KeyframeAnimator::tracks)
        .field("length", &KeyframeAnimator::length)
        .field("loop", &KeyframeAnimator::loop)
        .field("speed", &KeyframeAnimator::speed)
        .method("setTime", &KeyframeAnimator::setTime);

    reg.add<ParticleSystem>("ParticleSystem")
        .field("sprite", &ParticleSystem::sprite)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("loop", &ParticleSystem::loop)
        .field("duration", &ParticleSystem::duration)
        .field("rate", &ParticleSystem::rate)
        .field("burst", &ParticleSystem::burst)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("lifetimeRandom", &ParticleSystem::lifetimeRandom)
        .field("speed", &ParticleSystem::speed)
        .field("speedRandom", &ParticleSystem::speedRandom)
        .field("direction", &ParticleSystem::direction)
        .field("spread", &ParticleSystem::spread)
        .field("gravity", &ParticleSystem::gravity)
        .field("emitBox", &ParticleSystem::emitBox)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("sortingOrder", &ParticleSystem::order)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("rotationRandom", &ParticleSystem::rotationRandom)
        .field("spinRandom", &ParticleSystem::spinRandom)
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Clear", &ParticleSystem::Clear);

    // UI -------------------------------------------------------------------------
    reg.addEnum("RenderMode", {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
    reg.addEnum("ScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    reg.addEnum("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    reg.addEnum("TextAlign", {{"Left", 0}, {"Center", 1}, {"Right", 2}});

    reg.add<Canvas>("Canvas")
        .enumField("renderMode", &Canvas::renderMode, "RenderMode")
        .field("worldCamera", &Canvas::worldCamera)
        .field("planeDistance", &Canvas::planeDistance)
        .field("sortingOrder", &Canvas::order);
    reg.add<CanvasScaler>("CanvasScaler")
        .enumField("uiScaleMode", &CanvasScaler::uiScaleMode, "ScaleMode")
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("scaleFactor", &CanvasScaler::scaleFactor);
    reg.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
    reg.add<Graphic>("Graphic").field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    reg.addDerived<Image, Graphic>("Image")
        .field("sprite", &Image::sprite)
        .field("filled", &Image::filled)
        .enumField("fillMethod", &Image::fillMethod, "FillMethod")
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount)
        .field("preserveAspect", &Image::preserveAspect);
    reg.addDerived<Text, Graphic>("Text")
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .enumField("alignment", &Text::alignment, "TextAlign")
        .field("outlineColor", &Text::outlineColor)
        .field("outline", &Text::outline);
    reg.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("pressedScale", &Button::pressedScale)
        .method("click", &Button::click);

    // Audio ------------------------------------------------------------------------
    reg.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("setVolume", &AudioSource::setVolume);

    registerPaintComponents(reg);
}

}  // namespace cb
