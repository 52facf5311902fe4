#pragma once
// Game time. Everything a behaviour knows about time comes from here (never from a clock).

namespace engine {

class Time {
  public:
    /// Seconds of game time since the world started, scaled by the time scale.
    float now() const { return static_cast<float>(gameTime_); }
    double nowPrecise() const { return gameTime_; }
    /// Scaled length of the current frame (0 at time scale 0). Inside the physics ticks
    /// (onPhysicsTick and the contact moments after each step) it is the tick, 0.02 s.
    float frameTime() const { return frameTime_; }
    float unscaledFrameTime() const { return unscaledFrameTime_; }
    /// Seconds of wall-independent frame time, unscaled (what --run-for counts).
    double unscaledTime() const { return unscaledTime_; }
    long long frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    /// Global; survives a scene reload.
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    /// The fixed physics tick, in seconds of game time.
    static constexpr float kPhysicsTick = 0.02f;
    /// At most this many physics ticks in one frame, so a slow frame cannot snowball.
    static constexpr int kMaxTicksPerFrame = 5;

  private:
    friend class World;
    double gameTime_ = 0;
    double unscaledTime_ = 0;
    double tickAccumulator_ = 0;
    float frameTime_ = 0;
    float unscaledFrameTime_ = 0;
    float timeScale_ = 1;
    long long frameCount_ = 0;
};

}  // namespace engine
