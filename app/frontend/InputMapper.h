#pragma once
// Turns SDL events into the engine's input: mouse and touch both drive the one pointer,
// Escape and the arrows become key presses (auto-repeat ignored), and losing the window's focus
// presses the pause key so a running battle opens its pause screen (without the Escape that
// would close an open one). The space bar, a developer's coin
// key, reaches the game only with --cheats: a player who found it would own a meaningless
// economy.
#include <SDL.h>

#include "app/frontend/Viewport.h"
#include "engine/Input.h"

namespace app {

class InputMapper {
  public:
    /// `window` converts window coordinates to drawable pixels on high-DPI screens.
    InputMapper(SDL_Window* window, engine::Input& input, bool cheats)
        : window_(window), input_(input), cheats_(cheats) {}

    /// Feeds one event to the engine's input, using the current viewport.
    void handle(const SDL_Event& event, const Viewport& viewport);
    /// Window coordinates (a mouse event's) to drawable pixels.
    engine::Vec2 windowToDrawable(int x, int y) const;

  private:
    void movePointer(engine::Vec2 drawable, const Viewport& viewport);
    engine::Vec2 touchToDrawable(float nx, float ny) const;
    void handleKey(const SDL_KeyboardEvent& key);

    SDL_Window* window_;
    engine::Input& input_;
    bool cheats_;
    // Only the first finger down drives the pointer until it lifts.
    bool fingerDown_ = false;
    bool focused_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace app
