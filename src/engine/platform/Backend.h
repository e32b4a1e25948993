#pragma once
// Where frames go and where input comes from. Two backends share one main
// loop (MainLoop): a real window (events, real frame timing, present) and a
// headless one (an offscreen surface, fixed steps as fast as possible). Both
// draw with the same SdlRenderer.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/ImagePreload.h"

namespace cb {

class World;
class SdlRenderer;

class Backend {
public:
    virtual ~Backend() = default;
    virtual SdlRenderer& renderer() = 0;
    /// Moves pending events into the world's input and keeps the world's
    /// screen size current. False once the player closed the window or the
    /// process was asked to stop.
    virtual bool pumpEvents(World& world) = 0;
    /// The raw time step of the coming frame.
    virtual double nextFrameDt(World& world) = 0;
    virtual void present() = 0;
    /// Waits for the next frame's turn (frame-rate cap); headless does not wait.
    virtual void pace(World& world) = 0;
    virtual bool headless() const = 0;
    /// True when a frame was presented before the loop's first (a window
    /// shows its launch colour as soon as it opens).
    virtual bool launchFrameShown() const { return false; }
};

/// An offscreen surface of w x h pixels with SDL's software renderer: needs no
/// display. Null (with the reason) when SDL cannot make one. The renderer
/// takes `preload` (pictures already asked for) or makes its own.
std::unique_ptr<Backend> makeHeadlessBackend(int w, int h, const std::string& fontFile, std::string& whyNot,
                                             std::unique_ptr<ImagePreload> preload = nullptr);

/// A resizable window of w x h pixels titled `title`, showing `launch` at
/// once. Null when it cannot open; `noDisplay` tells when that is because
/// there is no display to open it on. The renderer takes `preload`, as above.
std::unique_ptr<Backend> makeWindowBackend(const std::string& title, int w, int h, const std::string& fontFile, Color launch,
                                           std::string& whyNot, bool& noDisplay,
                                           std::unique_ptr<ImagePreload> preload = nullptr);

/// Asks a running loop to stop at the end of its frame (SIGINT, SIGTERM).
void installStopSignals();
bool stopRequested();
/// The signal that asked to stop, 0 while none has.
int stopSignal();

}  // namespace cb
