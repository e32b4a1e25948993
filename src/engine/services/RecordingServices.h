#pragma once
// Test doubles for every service: each keeps the calls it received, as
// strings like "showInterstitial:SceneComplete", in `calls`; when `journal`
// is set, the same calls also go there prefixed with the service
// ("ads.showInterstitial:SceneComplete"), so a test can check the order
// across services.
#include <deque>
#include <string>
#include <vector>

#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"

namespace cb {

class CallRecorder {
public:
    std::vector<std::string> calls;
    std::vector<std::string>* journal = nullptr;

protected:
    explicit CallRecorder(const char* service) : service_(service) {}
    void record(std::string call);

private:
    const char* service_;
};

class RecordingAds : public Ads, public CallRecorder {
public:
    RecordingAds() : CallRecorder("ads") {}

    bool interstitialReady = true;  // what isInterstitialReady() answers
    bool bannerVisible = false;
    bool mrecVisible = false;

    void showBanner() override;
    void hideBanner() override;
    void showMrec() override;
    void hideMrec() override;
    bool isInterstitialReady() override { return interstitialReady; }
    void showInterstitial(const std::string& placement) override;
    void showRewarded(const std::string& placement, std::function<void(bool completed)> onDone) override;
    void openPrivacyPolicy() override;
    bool adOnScreen() const override { return mrecVisible; }

    /// Rewarded ads shown and not yet finished, oldest first.
    size_t pendingRewarded() const { return pending_.size(); }
    const std::string& pendingPlacement(size_t i = 0) const { return pending_.at(i).placement; }
    /// Ends the oldest pending rewarded ad and runs its callback, as the main
    /// loop would; records "rewardedDone:PLACEMENT:completed" or ":skipped".
    /// False when none is pending.
    bool finishRewarded(bool completed);

private:
    struct Pending {
        std::string placement;
        std::function<void(bool)> onDone;
    };
    std::deque<Pending> pending_;
};

class RecordingAnalytics : public Analytics, public CallRecorder {
public:
    RecordingAnalytics() : CallRecorder("analytics") {}
    std::vector<std::vector<std::string>> events;
    /// Records "customEvent:" and the fields joined by commas.
    void customEvent(const std::vector<std::string>& fields) override;
};

class RecordingReviewPrompt : public ReviewPrompt, public CallRecorder {
public:
    RecordingReviewPrompt() : CallRecorder("review") {}
    int requests = 0;
    void request() override;
    /// Records "requestFromSettings" and runs `otherwise`.
    void requestFromSettings(std::function<void()> otherwise) override;
};

class RecordingVibration : public Vibration, public CallRecorder {
public:
    RecordingVibration() : CallRecorder("vibration") {}
    std::vector<int> requests;  // milliseconds, in order
    void vibrate(int ms) override;
};

class RecordingUrlOpener : public UrlOpener, public CallRecorder {
public:
    RecordingUrlOpener() : CallRecorder("url") {}
    std::vector<std::string> opened;
    bool result = true;  // what open() answers
    bool open(const std::string& url) override;
};

/// A settable device profile; records changes of the sleep timeout.
class RecordingDeviceInfo : public DeviceInfo, public CallRecorder {
public:
    RecordingDeviceInfo() : CallRecorder("device") {}
    int width = 1920;
    int height = 1080;
    float dotsPerInch = 320;
    int memoryMb = 4096;
    int sleep = kSystemSleep;
    bool asksForLessMotion = false;

    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }
    float dpi() const override { return dotsPerInch; }
    int systemMemoryMb() const override { return memoryMb; }
    int sleepTimeout() const override { return sleep; }
    void setSleepTimeout(int timeout) override;
    bool prefersReducedMotion() const override { return asksForLessMotion; }
};

/// A full set of doubles over an in-memory store, all writing to one journal.
struct TestServices {
    TestServices();
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    PrefsStore store;
    RecordingAds ads;
    RecordingAnalytics analytics;
    RecordingReviewPrompt review;
    RecordingVibration vibration;
    RecordingUrlOpener url;
    RecordingDeviceInfo device;
    std::vector<std::string> journal;
    Services services;

    Haptics haptics() { return services.haptics(); }
};

}  // namespace cb
