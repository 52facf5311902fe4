#pragma once
// A replay file: what a run started from, then the input that reached the engine frame by
// frame, in text lines so that a file cut off anywhere (a killed program) still reads up to its
// last whole line. The format is described in assets/scenes/REPLAYS.md.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Settings.h"

namespace app {

/// What the run started from: enough to start the same run again, and to tell whether this
/// program and its files are the ones that made it.
struct ReplayHeader {
    static constexpr int kFormat = 1;
    int format = kFormat;
    std::string program;  // the program's version
    std::string scene;    // the scene's name
    /// Each scene file (its path inside the assets, or its file name) with the hash of its text.
    std::map<std::string, std::string> sceneFiles;
    std::string settingsHash;  // of assets/settings.json ("" when there is none)
    std::uint64_t seed = 0;
    std::map<std::string, engine::StoredValue> progress;
    std::map<std::string, engine::StoredValue> preferences;
    /// The run's settings as the program set them (settings.json and what it added).
    std::map<std::string, std::string> config;
    engine::Vec2 screen;
};

/// What reached the engine in one frame. The pointer, the screen and the frame length carry
/// over from frame to frame; presses and keys are this frame's only. Positions are the
/// engine's own screen pixels, so that a replay feeds it the very same numbers.
struct FrameInput {
    float dt = 0;
    engine::Vec2 screen;
    engine::Vec2 pointer;
    bool pressed = false;
    bool released = false;
    std::vector<engine::Key> keys;
};

/// The end of a run that ended on its own: its frames and the hash of its final state.
struct ReplayEnd {
    long long frames = 0;
    std::string stateHash;
};

struct Replay {
    ReplayHeader header;
    std::vector<FrameInput> frames;
    std::optional<ReplayEnd> end;  // nothing: the recording was cut off
};

/// 64-bit FNV-1a, as 16 hex digits: the hashes of a replay file.
std::string hashText(const std::string& text);

/// The header's line (one JSON object).
std::string headerLine(const ReplayHeader& header);
/// The line of one frame given the one before it, or "" for a frame like the one before with
/// nothing pressed (counted into the next idle line instead).
std::string frameLine(const FrameInput& frame, const FrameInput& before);
std::string idleLine(long long frames);
std::string endLine(const ReplayEnd& end);

/// Reads a replay file. Throws ReplayError for a file that is not one or that is broken before
/// its last line (a last line cut short is the mark of a killed program, and is left out).
Replay readReplay(const std::string& path);

class ReplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace app
