/*
 * Replays recorded input through a Game it owns and judges the result after the last frame. Each
 * step feeds one frame's input and then runs the world by that frame's length. A jump discards the
 * Game, builds another from the stored options and steps forward to the target.
 */
#include "app/core/ReplayPlayer.h"

#include <algorithm>

namespace app {

// Frame count and state hash must both match. Without a recorded end the state is not hashed, and
// the status stays 0.
ReplayVerdict judgeReplay(const Replay& replay, long long played, engine::World& world) {
    const std::string frames = std::to_string(played) + " frames";
    if (!replay.end)
        return {
            "replay: " + frames + "; the recording was cut off there, without its end to compare",
            0};
    const std::string hash = stateHash(world);
    if (replay.end->frames == played && replay.end->stateHash == hash)
        return {"replay: " + frames + ", the end matches the recording", 0};
    return {"replay: " + frames + ", the end differs from the recording's (" +
                std::to_string(replay.end->frames) + " frames): state " + hash + ", recorded " +
                replay.end->stateHash,
            1};
}

ReplayPlayer::ReplayPlayer(const Options& options)
    : options_(options), game_(std::make_unique<Game>(options_)) {}

void ReplayPlayer::step() {
    if (atEnd()) return;
    const FrameInput& input = replay().frames[static_cast<std::size_t>(frame_)];
    feedRecordedFrame(world(), input);
    world().frame(input.dt);
    ++frame_;
    if (atEnd() && !ended_) {
        verdict_ = judgeReplay(replay(), frame_, world());
        ended_ = true;
    }
}

void ReplayPlayer::jumpTo(long long frame) {
    // The old run goes first: its scene may still flush or warn on the way out.
    game_.reset();
    game_ = std::make_unique<Game>(options_);
    frame_ = 0;
    // The limit comes from the new Game's replay, so game_ must be set first. With 300 frames, 500
    // becomes 300 and -5 becomes 0.
    const long long target = std::clamp(frame, 0LL, frames());
    while (frame_ < target)
        step();
}

void ReplayPlayer::askJump(long long frame) {
    asked_ = std::clamp(frame, 0LL, frames());
}

void ReplayPlayer::jump() {
    const long long target = asked_;
    // Cleared before the jump, so a Game that throws while being built leaves no request pending.
    asked_ = -1;
    if (target >= 0) jumpTo(target);
}

}  // namespace app
