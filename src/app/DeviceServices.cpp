#include "app/DeviceServices.h"

#include <filesystem>

#include "engine/scene/World.h"
#include "engine/services/PrefsStore.h"
#include "game/GameConfig.h"
#include "game/ProgressKeys.h"
#include "game/corner/GrownUpsCorner.h"

namespace cb {

namespace {

// The child's cakes stay beside the progress, on this device only.
PictureAlbum::Options albumOptions(PrefsStore& store) {
    PictureAlbum::Options o;
    o.recordKey = game::keys::kAlbumNext;
    // A second game on this folder writes no pictures; the store keeps its reserve.
    o.mayWrite = [&store] { return store.writable(); };
    o.leavesRoom = [&store](uint64_t bytes) { return store.leavesReserve(bytes); };
    return o;
}

std::string albumFolder(const std::string& dataDir) {
    return dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / "MyCakes").string();
}

}  // namespace

DeviceServices::DeviceServices(PrefsStore& store, const Options& options)
    : store_(store),
      analytics_(store),
      // The ad provider, in one place so a real one replaces it with one line.
      provider_(std::make_unique<LocalAds>(game::config::localAds(options.assetDir))),
      // Family rules stand between the game and whatever provider shows the
      // ads; their clock is the play time of the World attached.
      ads_(*provider_, FamilyAds::Rules{}, [this] { return world_ ? world_->time() : 0.0; }),
      vibration_(options.onDevice),
      deviceUrl_(options.onDevice),
      // Nothing leaves the game before a grown-up passes the gate.
      url_(deviceUrl_, linkGate_),
      // The rating dialog is for grown-ups: asked behind the gate, seldom.
      reviewDialog_(game::config::reviewPrompt()),
      review_(reviewDialog_, store, ads_, linkGate_, FamilyReview::Rules{},
              [&store] { return game::config::reviewEarned(store); }),
      device_(options.dpi, options.memoryMb, options.onDevice),
      album_(albumFolder(options.dataDir), &store, albumOptions(store)) {
    ads_.guardLinksWith(&linkGate_);
    services_.store = &store_;
    services_.ads = &ads_;
    services_.analytics = &analytics_;
    services_.review = &review_;
    services_.vibration = &vibration_;
    services_.url = &url_;
    services_.device = &device_;
    services_.album = &album_;
    services_.vibrationOffKey = game::keys::kVibrationPref;
}

void DeviceServices::attach(World& world) {
    world_ = &world;
    linkGate_.setShow([&world](std::function<void()> pass) { GrownUpsCorner::askBeforeLinkOut(world, std::move(pass)); });
    provider_->attach(world);
    reviewDialog_.attach(world);
    device_.attach(world);
}

}  // namespace cb
