#pragma once
// What the player's comforts tell the front end, posted once where it happens (see
// engine/EventBus.h).
#include <string>

namespace comforts {

/// A segment of the turning wheel went past the marker.
struct WheelTicked {};

/// The game speed shown and wanted is now `speed` (1 to 3); 1 again when the battle ends.
struct GameSpeedChanged {
    int speed;
};

/// The player asked for a copy of the run so far ("Save replay"): the program keeps it beside
/// the save (a browser downloads it).
struct ReplaySaveAsked {};

/// A preference stepper changed its value; `cue` is the scene's name for what to play.
struct PreferenceChanged {
    std::string cue;
};

}  // namespace comforts
