#pragma once
// What the game asks of the device and the outside world. Each service is an
// interface; the program picks the implementations at start and hands the
// engine one Services bundle. All calls are made on the main thread.
#include <functional>
#include <string>
#include <vector>

namespace cb {

class PrefsStore;
class PictureAlbum;

class Ads {
public:
    virtual ~Ads() = default;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void showMrec() = 0;
    virtual void hideMrec() = 0;
    virtual bool isInterstitialReady() = 0;
    virtual void showInterstitial(const std::string& placement) = 0;
    /// `onDone` runs later, on the main thread, once the ad is over: true when
    /// it was watched to the end (the reward is earned), false otherwise.
    virtual void showRewarded(const std::string& placement, std::function<void(bool completed)> onDone) = 0;
    virtual void openPrivacyPolicy() = 0;
    /// True while a full-screen ad covers the game; the world stands still under it.
    virtual bool coversGame() const { return false; }
    /// The game tells the ad layer that the child finished a station (its rules may wait for one).
    virtual void noteStationFinished() {}
    /// True while an ad besides the banner strip (an MREC, a full-screen ad) is on screen.
    virtual bool adOnScreen() const { return coversGame(); }
};

class Analytics {
public:
    virtual ~Analytics() = default;
    /// One custom game-data event, given as its strings in order.
    virtual void customEvent(const std::vector<std::string>& fields) = 0;
};

class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;
    /// A moment the game would ask for a review (a cake finished).
    virtual void request() = 0;
    /// A grown-up asks to rate the game (the settings' rate button): the
    /// rating dialog when one may be asked now, else `otherwise` (the store
    /// page). Either one waits for the grown-ups' gate where there is one.
    virtual void requestFromSettings(std::function<void()> otherwise) {
        if (otherwise) otherwise();
    }
};

/// The raw device motor. Game code vibrates through Haptics, which applies the
/// player's preference.
class Vibration {
public:
    virtual ~Vibration() = default;
    virtual void vibrate(int ms) = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// False when no handler would take the address.
    virtual bool open(const std::string& url) = 0;
};

class DeviceInfo {
public:
    /// Sleep timeout values besides a number of seconds.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleep = -2;  // whatever the device is set to

    virtual ~DeviceInfo() = default;
    virtual int screenWidth() const = 0;   // pixels
    virtual int screenHeight() const = 0;  // pixels
    virtual float dpi() const = 0;
    virtual int systemMemoryMb() const = 0;
    virtual int sleepTimeout() const = 0;
    virtual void setSleepTimeout(int timeout) = 0;
    void setNeverSleep() { setSleepTimeout(kNeverSleep); }
    /// The system asks apps for less motion (the browser's prefers-reduced-motion).
    virtual bool prefersReducedMotion() const { return false; }
};

/// Vibration requests as the game makes them: skipped while the store's
/// `offKey` is nonzero (read at each request, so a change takes effect at
/// once; an empty key never skips), and requests of no length are dropped.
class Haptics {
public:
    Haptics(const PrefsStore& store, Vibration& vibration, const std::string& offKey)
        : store_(store), vibration_(vibration), offKey_(offKey) {}
    void vibrate(int ms);
    bool suppressed() const;

private:
    const PrefsStore& store_;
    Vibration& vibration_;
    const std::string& offKey_;
};

/// One of each service; the engine passes this to whatever needs them. The
/// pointers are not owned.
struct Services {
    PrefsStore* store = nullptr;
    Ads* ads = nullptr;
    Analytics* analytics = nullptr;
    ReviewPrompt* review = nullptr;
    Vibration* vibration = nullptr;
    UrlOpener* url = nullptr;
    DeviceInfo* device = nullptr;
    /// Pictures the player made, kept on the device; null keeps none.
    PictureAlbum* album = nullptr;
    /// The store key of the player's vibration switch (see Haptics).
    std::string vibrationOffKey;

    bool complete() const { return store && ads && analytics && review && vibration && url && device; }
    /// The only way game code should vibrate.
    Haptics haptics() const { return Haptics(*store, *vibration, vibrationOffKey); }
};

}  // namespace cb
