#pragma once
// The game in a browser page: the same Game, window and loop as the desktop, with the loop's
// passes driven by the browser's animation frames (one pass, and the engine frames it pays
// out, per animation frame) instead of a blocking loop. The progress and the preferences live
// in SaveFolderSync's folder and are copied to IndexedDB after every flush.
#include <memory>
#include <string>
#include <vector>

#include "app/core/Game.h"
#include "app/frontend/MainLoop.h"
#include "app/frontend/SdlSession.h"
#include "app/frontend/Window.h"

namespace app {

class WebGame {
  public:
    /// `args` are the page's command-line options (the address's query); the save is always
    /// the page's own. Throws StartupError, engine::SceneError or WindowError.
    explicit WebGame(const std::vector<std::string>& args);
    ~WebGame();

    const engine::World& world() const { return game_->world(); }
    /// One animation frame.
    void frame();
    /// The page is being hidden or closed: everything is made durable and copied out now, and
    /// the game pauses as a phone app sent to the background does.
    void pageHidden();

  private:
    std::unique_ptr<Game> game_;
    std::unique_ptr<SdlSession> sdl_;
    WindowOptions window_;
    std::unique_ptr<MainLoop> loop_;
};

/// The page's options: `args`, then the save in the page's folder.
Options webOptions(const std::vector<std::string>& args);

}  // namespace app
