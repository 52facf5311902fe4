#pragma once
// Fixed-step pacing: real time accumulates and is paid out in whole simulation steps, at most
// a few per drawn frame so a stall (a dragged window, a slow machine) cannot snowball.

namespace app {

class FrameClock {
  public:
    static constexpr double kStep = 1.0 / 60;
    static constexpr int kMaxStepsPerDraw = 4;

    /// Adds `seconds` of real time and returns how many steps to run now.
    int advance(double seconds);
    /// Seconds until the next step is due (0 when one is due already).
    double untilNextStep() const { return accumulated_ >= kStep ? 0 : kStep - accumulated_; }

  private:
    double accumulated_ = 0;
};

}  // namespace app
