#pragma once
// Game time: scaled, with each frame's step capped so a stall (a debugger, a
// phone call) never makes the game jump ahead by seconds.

namespace cb {

class GameClock {
public:
    static constexpr double kMaxFrameDt = 0.1;
    /// Advances by a raw frame duration; returns the scaled dt of this frame.
    /// Paused, game time stands still while unscaled time goes on.
    double advance(double rawDt, bool paused = false) {
        if (rawDt < 0) rawDt = 0;
        if (rawDt > kMaxFrameDt) rawDt = kMaxFrameDt;
        unscaledDt_ = rawDt;
        dt_ = paused ? 0 : rawDt * timeScale_;
        time_ += dt_;
        unscaledTime_ += rawDt;
        ++frame_;
        return dt_;
    }
    double time() const { return time_; }
    double dt() const { return dt_; }
    double unscaledTime() const { return unscaledTime_; }
    double unscaledDt() const { return unscaledDt_; }
    long long frame() const { return frame_; }
    double timeScale() const { return timeScale_; }
    void setTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }

private:
    double time_ = 0, dt_ = 0, unscaledTime_ = 0, unscaledDt_ = 0, timeScale_ = 1;
    long long frame_ = 0;
};

}  // namespace cb
