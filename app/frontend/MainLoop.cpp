#include "app/frontend/MainLoop.h"

#include <SDL.h>

#include <algorithm>
#include <exception>

#include "app/core/Autoplay.h"
#include "app/frontend/Screenshot.h"
#include "comforts/ComfortEvents.h"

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

}  // namespace

MainLoop::MainLoop(engine::World& world, const WindowOptions& options)
    : world_(world),
      options_(options),
      window_(options.title, options.width, options.height,
              PlayerSettings::startsFullscreen(world.preferences(), options.fullscreen)),
      input_(window_.window(), world.input(), options.cheats),
      drawer_(window_.renderer(), options.assetsRoot + "/sprites", fontsFrom(world.config()),
              world.log()),
      sound_(world.log()),
      sounds_(world.events(), sound_),
      speed_(world.events().listen<comforts::GameSpeedChanged>(
          [this](const comforts::GameSpeedChanged& e) {
              // A replay's speed is the viewer's, not the recorded run's.
              if (!options_.replay) pacer_.setSpeed(e.speed);
          })),
      replaySave_(world.events().listen<comforts::ReplaySaveAsked>(
          [this](const comforts::ReplaySaveAsked&) {
              if (options_.saveReplay) options_.saveReplay();
          })),
      settings_(window_.window(), world.preferences(), sound_, options.fullscreen),
      lastStep_(SDL_GetPerformanceCounter()) {
    if (options.replay) replay_.emplace(*options.replay, pacer_);
}

int MainLoop::run() {
    for (;;) {
        const bool quit = drawFrame();
        waitForNextDraw();
        if (quit) return status_;
    }
}

bool MainLoop::drawFrame() {
    const Viewport& viewport = window_.refreshViewport();
    world_.setScreenSize(viewport.size());
    bool quit = pollEvents(viewport);

    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = double(now - lastStep_) / double(SDL_GetPerformanceFrequency());
    lastStep_ = now;
    if (!quit) quit = step(elapsed);
    settings_.apply();

    // A replay's frames run at the recorded screen size (fed with each frame); it is drawn at
    // the window's.
    if (replay_) world_.setScreenSize(viewport.size());
    drawer_.draw(world_, viewport);
    if (replay_) {
        replay_->draw(window_.renderer(), drawer_.texts(), viewport);
        replay_->tellVerdict();
    }
    if (options_.player && !options_.player->captureRequest().empty()) {
        // The built-in player's picture of this moment (--capture).
        const std::string path = options_.player->captureRequest();
        std::string error;
        const bool saved = saveScreenshot(window_.renderer(), path, error);
        if (!saved) world_.log().warn("capture " + path + " failed: " + error);
        options_.player->captureTaken(saved);
    }
    if (quit && !options_.screenshotPath.empty() && !screenshot()) status_ = 1;
    SDL_RenderPresent(window_.renderer());
    savePreferencesNowAndThen();
    return quit;
}

bool MainLoop::pollEvents(const Viewport& viewport) {
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            quit = true;
        // On a phone the app may be killed in the background without a word; on a desktop the
        // player may walk away from an unfocused window and shut down.
        if (event.type == SDL_APP_WILLENTERBACKGROUND) flushAll();
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            flushAll();
        if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_F11)
            settings_.toggleFullscreen();
        if (!replay_) {
            input_.handle(event, viewport);
        } else if (event.type == SDL_MOUSEBUTTONDOWN) {
            replay_->handle(event, input_.windowToDrawable(event.button.x, event.button.y),
                            viewport);
        } else {
            replay_->handle(event, {}, viewport);
        }
    }
    return quit;
}

bool MainLoop::step(double elapsed) {
    if (replay_) return stepReplay(pacer_.framesDue(elapsed));
    for (int frames = pacer_.framesDue(elapsed); frames > 0; --frames) {
        world_.frame(float(FrameClock::kStep));
        if (options_.player) {
            options_.player->afterFrame(world_);
            if (options_.player->finished()) return true;
            // Draw the moment the player asked a picture of before it moves on.
            if (!options_.player->captureRequest().empty()) return false;
        }
        if (options_.runFor > 0 && world_.time().unscaledTime() >= options_.runFor - 1e-6)
            return true;
    }
    return false;
}

bool MainLoop::stepReplay(int frames) {
    if (options_.replay->jumpAsked()) return true;
    // The world stands still after the last frame: a timed run ends there.
    if (options_.runFor > 0 && options_.replay->atEnd()) return true;
    for (; frames > 0 && !replay_->paused(); --frames) {
        options_.replay->step();
        if (options_.runFor > 0 && world_.time().unscaledTime() >= options_.runFor - 1e-6)
            return true;
    }
    return false;
}

bool MainLoop::screenshot() {
    std::string error;
    if (saveScreenshot(window_.renderer(), options_.screenshotPath, error)) return true;
    world_.log().warn("screenshot " + options_.screenshotPath + " failed: " + error);
    return false;
}

void MainLoop::waitForNextDraw() {
    const double frequency = double(SDL_GetPerformanceFrequency());
    double wait = window_.vsync() ? 0 : pacer_.untilNextStep();
    if (const int cap = settings_.frameCap(); cap > 0) {
        const double sinceDraw = double(SDL_GetPerformanceCounter() - lastDraw_) / frequency;
        wait = std::max(wait, 1.0 / cap - sinceDraw);
    }
    // Without vsync the loop always yields a little, so it never spins a core.
    if (wait > 0 || !window_.vsync()) SDL_Delay(std::clamp<Uint32>(Uint32(wait * 1000), 1, 34));
    lastDraw_ = SDL_GetPerformanceCounter();
}

void MainLoop::flushAll() {
    try {
        world_.settings().flush();
    } catch (const std::exception& e) {
        world_.log().warn(std::string("progress could not be flushed: ") + e.what());
    }
    world_.preferences().flush();
}

void MainLoop::savePreferencesNowAndThen() {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now - lastPreferencesSave_ < SDL_GetPerformanceFrequency()) return;
    lastPreferencesSave_ = now;
    world_.preferences().flush();
}

}  // namespace app
