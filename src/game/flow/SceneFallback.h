#pragma once
namespace cb { class World; }

/// Where play goes when a scene cannot be opened.
inline constexpr const char* kFallbackScene = "Mainmenu";

/// A passage to a scene that has no file (or a broken one) logs the scene's
/// name and goes back to "Mainmenu", so the child never lands on a dead screen.
void installSceneFallback(cb::World& world);
