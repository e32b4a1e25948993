#pragma once
// The game's own names and words, handed to the engine as settings: the
// engine knows nothing of cakes.
#include <string>

#include "engine/core/Math.h"
#include "engine/services/PrefsStore.h"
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

/// The narrowest screen the scenes are laid out for (a 4:3 tablet); a
/// squarer window shows the game on a band of this shape.
inline constexpr float kNarrowestAspect = 4.0f / 3.0f;
/// Cakes finished before a grown-up is first asked for a rating.
inline constexpr int kCakesBeforeReview = 6;

/// The test ads, with the privacy page shipped in `assetDir` (the browser
/// build serves it beside the game's page instead).
cb::LocalAds::Options localAds(const std::string& assetDir = {});
/// The address of the privacy page shipped with the game.
std::string privacyPageAddress(const std::string& assetDir);
/// Whether the player has finished enough cakes for the rating dialog.
bool reviewEarned(const cb::PrefsStore& store);
cb::LocalReviewPrompt::Options reviewPrompt();

}  // namespace game::config
