#pragma once
// A screen-space canvas kept across scene loads, on which the local service
// providers draw what a phone's system would (test ads, the review dialog),
// with small helpers to build UI in canvas units (1080 high, width follows
// the screen).
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Button.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/GameObject.h"

namespace cb {

class World;

namespace overlay {

/// The kept canvas object NAME of `world`, made (inactive children aside)
/// on first use, drawn above the game's canvases at `order`.
GameObject& canvas(World& world, const std::string& name, int order);

struct Box {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 pos{0, 0};
    Vec2 size{100, 100};
};
Box stretch(float inset = 0);
Box centred(Vec2 pos, Vec2 size);
Box anchoredAt(Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size);

GameObject& node(GameObject& parent, const std::string& name, const Box& box);
/// A picture (or, with an empty sprite id, a plain rectangle of `color`).
Image& image(World& world, GameObject& parent, const std::string& name, const Box& box, const std::string& sprite,
             Color color = Color::white(), bool blocksTouches = false);
Text& text(GameObject& parent, const std::string& name, const Box& box, const std::string& s, float size,
           Color color);
/// A pressable picture that runs `onClick`.
Button& button(World& world, GameObject& parent, const std::string& name, const Box& box, const std::string& sprite,
               std::function<void()> onClick);

}  // namespace overlay
}  // namespace cb
