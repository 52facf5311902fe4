#pragma once
// Plays a replay one recorded frame at a time, for a viewer who may pause it, speed it up or
// jump to any frame. A jump builds the run again from the replay's start and plays up to the
// frame without drawing: the game keeps no history to step back through, and playing the same
// input again is what gives the same state. SDL-free.
#include <memory>
#include <string>

#include "app/core/Game.h"
#include "app/core/Options.h"

namespace app {

/// What a replay's end says about the recording: the line for the viewer and the exit status
/// (0 matched or nothing to compare, 1 differed).
struct ReplayVerdict {
    std::string line;
    int status = 0;
};

/// Compares a replay played `played` frames with the end its recording wrote.
ReplayVerdict judgeReplay(const Replay& replay, long long played, engine::World& world);

class ReplayPlayer {
  public:
    /// `options` name the replay (replayPath). Throws what Game throws.
    explicit ReplayPlayer(const Options& options);

    Game& game() { return *game_; }
    engine::World& world() { return game_->world(); }
    const Replay& replay() const { return *game_->replay(); }

    long long frame() const { return frame_; }
    long long frames() const { return static_cast<long long>(replay().frames.size()); }
    bool atEnd() const { return frame_ >= frames(); }

    /// Feeds the next recorded frame's input and runs it; nothing once at the end.
    void step();
    /// Starts the run again from the replay's start and plays up to `frame` (kept within the
    /// replay). The world is a new one afterwards.
    void jumpTo(long long frame);

    /// Asks for a jump that the caller makes once nothing holds on to the world any more.
    void askJump(long long frame);
    bool jumpAsked() const { return asked_ >= 0; }
    /// Makes the jump asked for.
    void jump();

    /// The verdict, once the last frame has run.
    const ReplayVerdict* verdict() const { return ended_ ? &verdict_ : nullptr; }

  private:
    Options options_;
    std::unique_ptr<Game> game_;
    long long frame_ = 0;
    long long asked_ = -1;
    bool ended_ = false;
    ReplayVerdict verdict_;
};

}  // namespace app
