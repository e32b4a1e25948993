/*
 * Fills the engine's option structs for the ads and the review prompt; options not set here keep
 * the struct's own defaults.
 */
#include "game/GameConfig.h"

namespace game::config {

cb::LocalAds::Options localAds() {
    cb::LocalAds::Options o;
    o.privacyPolicyUrl = "https://example.org/cakebake/privacy";
    o.pictureSprite = kAdPicture;
    return o;
}

cb::LocalReviewPrompt::Options reviewPrompt() {
    cb::LocalReviewPrompt::Options o;
    o.question = "Do you like baking cakes?";
    o.storePageUrl = kStorePageUrl;
    return o;
}

}  // namespace game::config
