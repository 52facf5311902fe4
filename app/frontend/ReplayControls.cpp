/*
 * Lets the viewer steer a replay by keyboard or by clicking a progress bar along the viewport's
 * bottom edge. Pause is a flag and speed goes to the shared pacer, both read by the main loop when
 * it steps the replay. A jump is only asked of the player here; the loop sees the request at its
 * next step and ends the run.
 */
#include "app/frontend/ReplayControls.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/frontend/Shapes.h"

namespace app {

namespace {

// Five seconds at 60 frames per second.
constexpr long long kJumpFrames = 5 * 60;

// Minutes and padded seconds, with part seconds dropped: 3725 frames are 62 seconds, shown as
// "1:02".
std::string clock(long long frames) {
    const long long seconds = frames / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

SDL_FRect ReplayControls::bar(const Viewport& viewport) {
    // 3.5% of the viewport's height, but at least 28 pixels, which applies below a height of 800.
    const float height = std::max(28.0f, float(viewport.height()) * 0.035f);
    return {float(viewport.x()), float(viewport.y() + viewport.height()) - height,
            float(viewport.width()), height};
}

void ReplayControls::handle(const SDL_Event& event, engine::Vec2 drawable,
                            const Viewport& viewport) {
    if (event.type == SDL_KEYDOWN && !event.key.repeat) handleKey(event.key.keysym.sym);
    // Other events leave here before `drawable` is used, so callers may pass an empty position for
    // them.
    if (event.type != SDL_MOUSEBUTTONDOWN || event.button.button != SDL_BUTTON_LEFT) return;
    const SDL_FRect box = bar(viewport);
    if (drawable.y < box.y || drawable.y > box.y + box.h) return;
    // Only the height was tested, so a click beside the bar in the letterbox counts as its nearest
    // end. A click 100 pixels into a 400-pixel bar gives 0.25, or frame 450 of 1800.
    const float along = std::clamp((drawable.x - box.x) / box.w, 0.0f, 1.0f);
    player_.askJump((long long)(along * float(player_.frames())));
}

void ReplayControls::handleKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE:
            paused_ = !paused_;
            break;
        case SDLK_1:
            pacer_.setSpeed(1);
            break;
        case SDLK_2:
            pacer_.setSpeed(2);
            break;
        case SDLK_3:
            pacer_.setSpeed(3);
            break;
        case SDLK_LEFT:
            player_.askJump(player_.frame() - kJumpFrames);
            break;
        case SDLK_RIGHT:
            player_.askJump(player_.frame() + kJumpFrames);
            break;
        case SDLK_HOME:
            player_.askJump(0);
            break;
        default:
            break;
    }
}

void ReplayControls::tellVerdict() {
    // This runs every drawn frame; the flag keeps the verdict to one printed line.
    if (told_ || !player_.verdict()) return;
    told_ = true;
    std::cout << player_.verdict()->line << std::endl;
}

void ReplayControls::draw(SDL_Renderer* renderer, TextCache& texts,
                          const Viewport& viewport) const {
    const SDL_FRect box = bar(viewport);
    // An empty replay shows a full bar instead of dividing by zero.
    const float done = player_.frames() ? float(player_.frame()) / float(player_.frames()) : 1;
    // Rectangles here start at their top-left corner, while the box drawer takes a centre and a
    // size.
    auto fill = [renderer](SDL_FRect r, engine::Color c) {
        fillRoundedBox(renderer, {{r.x + r.w / 2, r.y + r.h / 2}, {r.w, r.h}}, 0, c);
    };
    fill(box, {0.05f, 0.07f, 0.1f, 0.8f});
    const ReplayVerdict* verdict = player_.verdict();
    const engine::Color played = !verdict               ? engine::Color{0.3f, 0.6f, 1, 0.8f}
                                 : verdict->status == 0 ? engine::Color{0.3f, 0.8f, 0.4f, 0.8f}
                                                        : engine::Color{0.9f, 0.3f, 0.3f, 0.8f};
    fill({box.x, box.y, box.w * done, box.h}, played);

    std::string line;
    if (verdict && player_.atEnd()) {
        line = verdict->status == 0 ? "Replay matched" : "Replay differs from the recording";
        // A recording without an end replaces either result text, though the bar keeps its verdict
        // colour.
        if (!player_.replay().end) line = "Replay played to where the recording was cut off";
    } else {
        line = std::string(paused_ ? "Paused" : "Replay") + "  " + std::to_string(pacer_.speed()) +
               "x  " + clock(player_.frame()) + " / " + clock(player_.frames()) +
               "   Space pause, 1-3 speed, click to jump";
    }
    // The 16 pixels taken off the width leave a margin of 8 on each side, matching the label's
    // offset below.
    const TextCache::Rendered* text =
        texts.get(line, int(box.h * 0.55f), true, {box.w - 16, box.h}, -1);
    if (!text) return;
    const Box label{{box.x + 8 + float(text->width) / 2, box.y + box.h / 2},
                    {float(text->width), float(text->height)}};
    drawTexture(renderer, text->texture.get(), label, engine::Color::white());
}

}  // namespace app
