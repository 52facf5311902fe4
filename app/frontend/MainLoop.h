#pragma once
// The window's loop: events to input, fixed 1/60 s world frames paced by real time (a few at
// most per drawn frame, times the battle's fast-forward speed), the game's events to sounds,
// the player's preferences applied, one drawn frame, present, then a wait that keeps the
// frame-rate cap. Ends when the window is closed, when --run-for seconds of frame time have
// passed, or when the built-in player has finished; the last frame is saved as a screenshot
// first when one was asked for. The progress and the preferences are flushed whenever the
// window loses the focus.
#include <SDL.h>

#include <optional>

#include "app/frontend/FrameDrawer.h"
#include "app/frontend/FramePacer.h"
#include "app/frontend/GameSounds.h"
#include "app/frontend/GameWindow.h"
#include "app/frontend/InputMapper.h"
#include "app/frontend/PlayerSettings.h"
#include "app/frontend/ReplayControls.h"
#include "app/frontend/SoundPlayer.h"
#include "app/frontend/Window.h"
#include "engine/World.h"

namespace app {

class MainLoop {
  public:
    /// Needs a started SdlSession. Throws WindowError when no window can be made.
    MainLoop(engine::World& world, const WindowOptions& options);

    /// Returns 0, or 1 when the screenshot could not be saved.
    int run();
    /// One pass of the loop without its wait, for a host that paces the frames itself (the
    /// browser's animation frames); true when the run should end.
    bool drawFrame();
    /// Makes the progress and the preferences durable; a failure is one warning line.
    void flushAll();

  private:
    bool pollEvents(const Viewport& viewport);
    /// Runs the world frames due; true when the run should end.
    bool step(double elapsed);
    /// The replay's frames due instead of the game's own; true when a jump was asked for.
    bool stepReplay(int frames);
    bool screenshot();
    /// Waits for the next paced step (no vsync) and for the frame-rate cap.
    void waitForNextDraw();
    /// Writes changed preferences at most about once a second while playing.
    void savePreferencesNowAndThen();

    engine::World& world_;
    const WindowOptions& options_;
    GameWindow window_;
    InputMapper input_;
    FrameDrawer drawer_;
    FramePacer pacer_;
    SoundPlayer sound_;
    GameSounds sounds_;
    /// The battle's fast-forward speed, heard from the game.
    engine::EventBus::Subscription speed_;
    engine::EventBus::Subscription replaySave_;
    PlayerSettings settings_;
    std::optional<ReplayControls> replay_;
    Uint64 lastStep_;
    Uint64 lastDraw_ = 0;
    int status_ = 0;
    Uint64 lastPreferencesSave_ = 0;
};

}  // namespace app
