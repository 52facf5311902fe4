#pragma once
// The viewer's controls while a replay plays in the window (--replay): Space pauses, 1, 2 and
// 3 set the speed, Left and Right jump five seconds back or on, Home to the start, and a click
// on the bar along the bottom jumps to that point. Drawn over the game as a thin strip; the
// game itself only ever sees the recorded input.
#include <SDL.h>

#include "app/core/ReplayPlayer.h"
#include "app/frontend/FramePacer.h"
#include "app/frontend/TextCache.h"
#include "app/frontend/Viewport.h"

namespace app {

class ReplayControls {
  public:
    ReplayControls(ReplayPlayer& player, FramePacer& pacer) : player_(player), pacer_(pacer) {}

    /// A key or a click for the controls; `drawable` is a click's place in drawable pixels.
    void handle(const SDL_Event& event, engine::Vec2 drawable, const Viewport& viewport);
    bool paused() const { return paused_; }
    /// Says the verdict on standard output the first time there is one.
    void tellVerdict();
    void draw(SDL_Renderer* renderer, TextCache& texts, const Viewport& viewport) const;

  private:
    void handleKey(SDL_Keycode key);
    /// The bar along the bottom of the viewport, in drawable pixels.
    static SDL_FRect bar(const Viewport& viewport);

    ReplayPlayer& player_;
    FramePacer& pacer_;
    bool paused_ = false;
    bool told_ = false;
};

}  // namespace app
