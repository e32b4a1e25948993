#pragma once
// The one main loop, for the window and the headless backend alike:
//   events -> beforeFrame hook -> World::frame (which renders) -> screenshots
//   -> present -> frame-rate pacing
// until the window closes, a stop signal arrives, --seconds of game time have
// run, or a hook asks to stop. Headless, only frames that become screenshots
// are drawn: the game itself does not depend on drawing.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace cb {

class World;
class Backend;

struct LoopOptions {
    /// Stop after this much game time (unscaled seconds); negative: no limit.
    double seconds = -1;
    /// Folder for PNG screenshots; empty: none.
    std::string screenshotDir;
    /// A shot every this many seconds of game time; 0: one each time a scene
    /// has been shown for 1.5 s. Either way one more at exit.
    double every = 0;
    /// Headless without shots: draw a frame every this many seconds of game
    /// time, as a screen would (pictures decoded and held), saving nothing; 0: none.
    double drawEvery = 0;
};

class MainLoop {
public:
    MainLoop(World& world, Backend& backend, LoopOptions opts);
    ~MainLoop();

    /// Called in order at the start of every frame, after input events are
    /// queued (autoplay drives the pointer from here).
    std::vector<std::function<void(World&)>> beforeFrame;

    /// Runs until the end; returns the exit code.
    int run();
    /// One frame of run(), for a caller that is called once per frame (the
    /// browser's animation frame). False once the loop is over: then call
    /// finish() once for the exit code.
    bool step();
    int finish();
    /// Ends the loop after the current frame with this exit code.
    void requestExit(int code);

    long long framesPresented() const { return frames_; }
    /// Wall milliseconds from run() to the first present.
    double firstPresentMs() const { return firstPresentMs_; }
    int screenshotsTaken() const { return shots_; }

    static constexpr double kSceneShotDelay = 1.5;

private:
    void screenshot(const char* why);
    bool shotDue(double dt) const;
    World& world_;
    Backend& backend_;
    LoopOptions opts_;
    bool started_ = false;
    std::chrono::steady_clock::time_point start_;
    bool exit_ = false;
    int exitCode_ = 0;
    long long frames_ = 0;
    double firstPresentMs_ = -1;
    int shots_ = 0;
    double sceneShown_ = 0;
    bool sceneShot_ = false;
    bool sceneLoaded_ = false;
    double nextEvery_ = 0;
    double nextDraw_ = 0;
    int listener_ = 0;
};

}  // namespace cb
