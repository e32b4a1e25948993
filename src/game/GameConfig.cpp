/*
 * Turns the game's constants and stored progress into settings for the engine's ads and rating
 * prompt. localAds takes its privacy link from privacyPageAddress; reviewPrompt does not consult
 * reviewEarned, so the two are separate steps.
 */
#include "game/GameConfig.h"

#include <cctype>
#include <filesystem>

namespace game::config {

std::string privacyPageAddress(const std::string& assetDir) {
#if defined(__EMSCRIPTEN__)
    (void)assetDir;
    return "privacy.html";  // served with the game, and kept by its offline cache
#else
    std::error_code ec;
    const std::filesystem::path dir = assetDir.empty() ? std::filesystem::path("assets") : std::filesystem::path(assetDir);
    std::filesystem::path page = std::filesystem::absolute(dir / "pages" / "privacy.html", ec);
    // The error_code overload reports failure in ec instead of throwing; the path is then used as
    // built, possibly still relative.
    if (ec) page = dir / "pages" / "privacy.html";
    std::string url = "file://";
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Escapes byte by byte: a space (0x20) becomes %20. Unsigned char keeps bytes above 127 from
    // reaching isalnum and kHex as negative values.
    for (unsigned char c : page.generic_string()) {
        const bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
#endif
}

cb::LocalAds::Options localAds(const std::string& assetDir) {
    cb::LocalAds::Options o;
    o.privacyPolicyUrl = privacyPageAddress(assetDir);
    o.pictureSprite = kAdPicture;
    return o;
}

// With kCakesBeforeReview at 6, level number 7 is the first to pass: 7 - 1 = 6.
bool reviewEarned(const cb::PrefsStore& store) {
    // The level number starts at 1 and rises by one with each finished cake.
    return store.GetInt("VisibleLevels") - 1 >= kCakesBeforeReview;
}

cb::LocalReviewPrompt::Options reviewPrompt() {
    cb::LocalReviewPrompt::Options o;
    o.question = "Do you like baking cakes?";
    o.storePageUrl = kStorePageUrl;
    return o;
}

}  // namespace game::config
