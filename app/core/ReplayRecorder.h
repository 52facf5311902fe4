#pragma once
// Records a run as it goes (--record FILE, and always the window's last run): the header,
// then each frame's input as the engine is about to see it. Lines are written and flushed as
// they come, idle stretches at least once a second of frames, so a program killed at any
// moment leaves a file that replays up to about that moment. A run that ends on its own ends
// the file with its frames and the hash of its final state.
#include <cstdio>
#include <string>

#include "app/core/ReplayFile.h"
#include "engine/World.h"

namespace app {

/// The hash of a run's state: the state dump and the progress store. A replay that ends with
/// the same hash ended where the recording did.
std::string stateHash(engine::World& world);

/// Gives the engine a recorded frame's input, as the recording saw it before that frame; the
/// caller then runs the frame with its length.
void feedRecordedFrame(engine::World& world, const FrameInput& frame);

class ReplayRecorder final : public engine::FrameObserver {
  public:
    /// Idle frames written as one line at most: what a killed program may lose at the end.
    static constexpr long long kIdleLine = 60;

    /// Starts the file at `path` (replacing one there) with the header. Throws ReplayError
    /// when it cannot be written.
    ReplayRecorder(std::string path, const ReplayHeader& header);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void beforeFrame(const engine::World& world, float dt) override;
    /// Writes the idle frames counted so far, so the file holds every frame run.
    void writePending() { writeIdle(); }
    /// Ends the file with the run's end. Nothing is recorded after it.
    void finish(engine::World& world);

    const std::string& path() const { return path_; }
    long long frames() const { return frames_; }
    /// A line could not be written (a full disk): the file stops short of the run.
    bool failed() const { return failed_; }

  private:
    void writeIdle();
    void write(const std::string& line);

    std::string path_;
    std::FILE* file_ = nullptr;
    FrameInput last_;
    long long idle_ = 0;
    long long frames_ = 0;
    bool failed_ = false;
};

}  // namespace app
