#pragma once
// The window's loop: events to input, fixed 1/60 s world frames paced by real time (a few at
// most per drawn frame), one drawn frame, present. Ends when the window is closed, when
// --run-for seconds of frame time have passed, or when the built-in player has finished; the
// last frame is saved as a screenshot first when one was asked for.
#include "app/frontend/FrameClock.h"
#include "app/frontend/FrameDrawer.h"
#include "app/frontend/GameWindow.h"
#include "app/frontend/InputMapper.h"
#include "app/frontend/Window.h"
#include "engine/World.h"

namespace app {

class MainLoop {
  public:
    /// Needs a started SdlSession. Throws WindowError when no window can be made.
    MainLoop(engine::World& world, const WindowOptions& options);

    /// Returns 0, or 1 when the screenshot could not be saved.
    int run();

  private:
    bool pollEvents(const Viewport& viewport);
    /// Runs the world frames due; true when the run should end.
    bool step(double elapsed);
    bool screenshot();
    void waitForNextStep() const;

    engine::World& world_;
    const WindowOptions& options_;
    GameWindow window_;
    InputMapper input_;
    FrameDrawer drawer_;
    FrameClock clock_;
};

}  // namespace app
