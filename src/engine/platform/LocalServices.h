#pragma once
// The device services of the desktop program: SDL haptics for vibration (a
// debug log line where there is no rumble device), the system's URL handler,
// and device facts from SDL or the command line.
#include <string>

#include "engine/services/Services.h"

typedef struct _SDL_Haptic SDL_Haptic;

namespace cb {

class World;

class SdlVibration : public Vibration {
public:
    /// With useDevice false (headless) nothing is opened and requests are logged.
    explicit SdlVibration(bool useDevice);
    ~SdlVibration() override;
    void vibrate(int ms) override;
    bool hasDevice() const { return haptic_ != nullptr; }

private:
    SDL_Haptic* haptic_ = nullptr;
};

/// What the game may hand to the system to open: web and mail addresses,
/// and a page shipped with the game (an absolute file:// address of an .html
/// file, or a relative .html address beside the browser build's page), never
/// one that climbs out of its folder with "..".
bool openableAddress(const std::string& url);

class SdlUrlOpener : public UrlOpener {
public:
    /// With launch false (headless) addresses are logged, not opened.
    explicit SdlUrlOpener(bool launch) : launch_(launch) {}
    /// Only openableAddress() addresses are handed to the system.
    bool open(const std::string& url) override;

private:
    bool launch_;
};

class SdlDeviceInfo : public DeviceInfo {
public:
    /// dpi <= 0 and memoryMb <= 0 mean: ask the system.
    SdlDeviceInfo(float dpi, int memoryMb, bool hasDisplay);
    /// The screen size follows this world's (the window's) size.
    void attach(const World& world) { world_ = &world; }
    int screenWidth() const override;
    int screenHeight() const override;
    float dpi() const override { return dpi_; }
    int systemMemoryMb() const override { return memoryMb_; }
    int sleepTimeout() const override { return sleep_; }
    void setSleepTimeout(int timeout) override;
    bool prefersReducedMotion() const override;

private:
    const World* world_ = nullptr;
    float dpi_;
    int memoryMb_;
    int sleep_ = kSystemSleep;
    bool display_;
};

}  // namespace cb
