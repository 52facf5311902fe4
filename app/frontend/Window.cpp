#include "app/frontend/Window.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "app/frontend/FrameClock.h"
#include "app/frontend/FrameDrawer.h"
#include "app/frontend/GameWindow.h"
#include "app/frontend/InputMapper.h"
#include "app/frontend/Screenshot.h"
#include "app/frontend/SdlSession.h"
#include "engine/World.h"

namespace app {

namespace {

FontFiles fontsFrom(const engine::Config& config) {
    FontFiles fonts;
    if (config.has("font")) {
        fonts.regular = config.get("font");
        // A chosen face without a bold file of its own is emboldened rather than mixed.
        fonts.bold = config.get("font_bold");
    } else if (config.has("font_bold")) {
        fonts.bold = config.get("font_bold");
    }
    return fonts;
}

// Progress must reach the disk however the window ends.
class FlushOnExit {
  public:
    explicit FlushOnExit(engine::World& world) : world_(world) {}
    ~FlushOnExit() {
        try {
            world_.settings().flush();
        } catch (const std::exception& e) {
            world_.log().warn(std::string("progress could not be flushed: ") + e.what());
        }
    }

  private:
    engine::World& world_;
};

class Loop {
  public:
    Loop(engine::World& world, const WindowOptions& options)
        : world_(world),
          options_(options),
          window_(options.title, options.width, options.height),
          input_(window_.window(), world.input()),
          drawer_(window_.renderer(), options.assetsRoot + "/sprites", fontsFrom(world.config()),
                  world.log()) {}

    int run() {
        Uint64 last = SDL_GetPerformanceCounter();
        bool quit = false;
        while (!quit) {
            const Viewport& viewport = window_.refreshViewport();
            world_.setScreenSize(viewport.size());
            quit = pollEvents(viewport);

            Uint64 now = SDL_GetPerformanceCounter();
            double elapsed = double(now - last) / double(SDL_GetPerformanceFrequency());
            last = now;
            for (int steps = clock_.advance(elapsed); steps > 0 && !quit; --steps) {
                world_.frame(float(FrameClock::kStep));
                quit = timeIsUp();
            }

            drawer_.draw(world_, viewport);
            if (quit && !options_.screenshotPath.empty() && !screenshot()) status_ = 1;
            SDL_RenderPresent(window_.renderer());
            if (!window_.vsync()) waitForNextStep();
        }
        return status_;
    }

  private:
    bool pollEvents(const Viewport& viewport) {
        bool quit = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) quit = true;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
                quit = true;
            // On a phone the app may be killed in the background without a word.
            if (event.type == SDL_APP_WILLENTERBACKGROUND) world_.settings().flush();
            input_.handle(event, viewport);
        }
        return quit;
    }

    bool timeIsUp() const {
        return options_.runFor > 0 && world_.time().unscaledTime() >= options_.runFor;
    }

    bool screenshot() {
        std::string error;
        if (saveScreenshot(window_.renderer(), options_.screenshotPath, error)) return true;
        world_.log().warn("screenshot " + options_.screenshotPath + " failed: " + error);
        return false;
    }

    void waitForNextStep() {
        Uint32 ms = Uint32(clock_.untilNextStep() * 1000);
        SDL_Delay(std::clamp<Uint32>(ms, 1, 16));
    }

    engine::World& world_;
    const WindowOptions& options_;
    GameWindow window_;
    InputMapper input_;
    FrameDrawer drawer_;
    FrameClock clock_;
    int status_ = 0;
};

}  // namespace

int runWindow(engine::World& world, const WindowOptions& options) {
    FlushOnExit flush(world);
    try {
        SdlSession sdl;
        return Loop(world, options).run();
    } catch (const WindowError& e) {
        world.log().warn(std::string("the window cannot run: ") + e.what());
        return 1;
    }
}

}  // namespace app
