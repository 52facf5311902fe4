#pragma once
// How many engine frames the window runs per drawn frame. Real time is paid out in paced
// steps of 1/60 s (FrameClock); each step runs `speed` engine frames of the normal 1/60 s, so
// fast-forward makes more whole frames, never longer ones: no collision is skipped and the
// game's own time scale (card pick, pause, defeat) is untouched. The speed comes from the
// game (comforts::GameSpeedChanged). SDL-free.
#include "app/frontend/FrameClock.h"

namespace app {

class FramePacer {
  public:
    static constexpr int kMaxSpeed = 3;

    /// 1 to kMaxSpeed; anything else is ignored.
    void setSpeed(int speed);
    int speed() const { return speed_; }

    /// Adds `seconds` of real time and returns the engine frames to run now.
    int framesDue(double seconds) { return clock_.advance(seconds) * speed_; }
    /// Seconds until the next paced step is due.
    double untilNextStep() const { return clock_.untilNextStep(); }

  private:
    FrameClock clock_;
    int speed_ = 1;
};

}  // namespace app
