#pragma once
// The game's own names and words, handed to the engine as settings: the
// engine knows nothing of cakes.
#include "engine/core/Math.h"
#include "engine/services/local/LocalAds.h"
#include "engine/services/local/LocalReviewPrompt.h"

namespace game::config {

inline constexpr const char* kWindowTitle = "Cake Bake";
/// What the window shows from the moment it opens until the splash is drawn:
/// the splash's own background.
inline constexpr cb::Color kLaunchColor = cb::Color::hex(0xFFF4E0);
/// The game's id in the app store; its store page is where Rate leads.
inline constexpr const char* kAppId = "org.cakebake.game";
/// The game's store page (the rate button, the review prompt).
inline constexpr const char* kStorePageUrl = "https://play.google.com/store/apps/details?id=org.cakebake.game";
/// The picture on the test ads.
inline constexpr const char* kAdPicture = "flow/logo_cake";

cb::LocalAds::Options localAds();
cb::LocalReviewPrompt::Options reviewPrompt();

}  // namespace game::config
