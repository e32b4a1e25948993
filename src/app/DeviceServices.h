#pragma once
// What the game reaches through World::services() on this device: the
// progress store's readers and writers, the test ads and the rating dialog
// behind the family rules and the grown-ups' gate, vibration, links, the
// device profile and the album. Made once the store is open; outlives the World.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/LocalServices.h"
#include "engine/services/FamilyAds.h"
#include "engine/services/FamilyReview.h"
#include "engine/services/GatedUrlOpener.h"
#include "engine/services/LinkGate.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/PictureAlbum.h"
#include "engine/services/Services.h"
#include "engine/services/local/LocalAds.h"
#include "engine/services/local/LocalReviewPrompt.h"

namespace cb {

class PrefsStore;
class World;

class DeviceServices {
public:
    struct Options {
        std::string assetDir;  // the ads' pictures
        std::string dataDir;   // empty: no album
        bool onDevice = true;  // false (headless): no vibration, no browser, no display to measure
        float dpi = 0;
        int memoryMb = 0;
    };
    /// `store` outlives this.
    DeviceServices(PrefsStore& store, const Options& options);
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    Services& services() { return services_; }
    /// Joins the World they serve: the ads' clock is its play time, the
    /// gate and dialogs show in its scenes.
    void attach(World& world);

private:
    PrefsStore& store_;
    World* world_ = nullptr;
    LocalAnalytics analytics_;
    std::unique_ptr<LocalAds> provider_;
    FamilyAds ads_;
    SdlVibration vibration_;
    SdlUrlOpener deviceUrl_;
    LinkGate linkGate_;
    GatedUrlOpener url_;
    LocalReviewPrompt reviewDialog_;
    FamilyReview review_;
    SdlDeviceInfo device_;
    PictureAlbum album_;
    Services services_;
};

}  // namespace cb
