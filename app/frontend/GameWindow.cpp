#include "app/frontend/GameWindow.h"

#include "app/frontend/SdlSession.h"

namespace app {

GameWindow::GameWindow(const std::string& title, int width, int height, bool fullscreen) {
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Made at the desktop's size from the start: without a window manager (Xvfb) a GL
    // drawable keeps the size it was made with.
    SDL_DisplayMode desktop{};
    if (fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        width = desktop.w;
        height = desktop.h;
    }
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, flags));
    if (!window_) throw WindowError(std::string("no window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_.get(), Viewport::kMinimumWidth, Viewport::kMinimumHeight);
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // No accelerated driver (or the one SDL_RENDER_DRIVER names refuses the flags): any will do.
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) throw WindowError(std::string("no renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0)
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    refreshViewport();
}

const Viewport& GameWindow::refreshViewport() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0)
        SDL_GetWindowSize(window_.get(), &w, &h);
    viewport_.fit(w, h);
    return viewport_;
}

}  // namespace app
