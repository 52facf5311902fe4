/*
 * Routes SDL events into the engine's single pointer and its key presses. Mouse positions arrive
 * in window coordinates and touches as fractions of the window; both are turned into drawable
 * pixels first and then pass through the viewport to the engine's screen coordinates. The finger
 * and focus flags carry state from one event to the next, so events must be handed over in the
 * order SDL reports them.
 */
#include "app/frontend/InputMapper.h"

namespace app {

namespace {

// Drawable pixels per window unit: an 800x600 window with a 1600x1200 drawable gives {2, 2}.
// Without a renderer, an output size or a positive window size it falls back to 1:1, which also
// avoids dividing by zero.
engine::Vec2 drawableScale(SDL_Window* window) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    if (!renderer || SDL_GetRendererOutputSize(renderer, &dw, &dh) != 0 || ww <= 0 || wh <= 0)
        return {1, 1};
    return {float(dw) / float(ww), float(dh) / float(wh)};
}

}  // namespace

engine::Vec2 InputMapper::windowToDrawable(int x, int y) const {
    engine::Vec2 s = drawableScale(window_);
    return {float(x) * s.x, float(y) * s.y};
}

engine::Vec2 InputMapper::touchToDrawable(float nx, float ny) const {
    int dw = 0, dh = 0;
    SDL_Renderer* renderer = SDL_GetRenderer(window_);
    if (!renderer || SDL_GetRendererOutputSize(renderer, &dw, &dh) != 0)
        SDL_GetWindowSize(window_, &dw, &dh);
    return {nx * float(dw), ny * float(dh)};
}

void InputMapper::movePointer(engine::Vec2 drawable, const Viewport& viewport) {
    input_.setPointer(viewport.toScreen(drawable));
}

void InputMapper::handleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            input_.pressKey(engine::Key::Escape);
            break;
        case SDLK_SPACE:
            if (cheats_) input_.pressKey(engine::Key::Space);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            input_.pressKey(engine::Key::Enter);
            break;
        case SDLK_LEFT:
            input_.pressKey(engine::Key::Left);
            break;
        case SDLK_RIGHT:
            input_.pressKey(engine::Key::Right);
            break;
        case SDLK_UP:
            input_.pressKey(engine::Key::Up);
            break;
        case SDLK_DOWN:
            input_.pressKey(engine::Key::Down);
            break;
        case SDLK_F1:
            input_.pressKey(engine::Key::F1);
            break;
        case SDLK_F2:
            input_.pressKey(engine::Key::F2);
            break;
        case SDLK_F3:
            input_.pressKey(engine::Key::F3);
            break;
        default:
            break;
    }
}

void InputMapper::handle(const SDL_Event& event, const Viewport& viewport) {
    switch (event.type) {
        // SDL also reports touches as mouse events; those are skipped so a tap counts once.
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            movePointer(windowToDrawable(event.motion.x, event.motion.y), viewport);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            // The pointer moves before the button changes, so the press or release counts at the
            // place of the click and not at the last motion.
            movePointer(windowToDrawable(event.button.x, event.button.y), viewport);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                input_.pointerPress();
            else
                input_.pointerRelease();
            break;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || event.tfinger.fingerId != finger_) return;
            movePointer(touchToDrawable(event.tfinger.x, event.tfinger.y), viewport);
            break;
        case SDL_FINGERDOWN:
            // A second finger is ignored entirely; its motion and lift fail the id checks in the
            // neighbouring cases.
            if (fingerDown_) return;
            fingerDown_ = true;
            finger_ = event.tfinger.fingerId;
            movePointer(touchToDrawable(event.tfinger.x, event.tfinger.y), viewport);
            input_.pointerPress();
            break;
        case SDL_FINGERUP:
            if (!fingerDown_ || event.tfinger.fingerId != finger_) return;
            // Frees the pointer for the next finger. One that was already down stays ignored until
            // it lifts and touches again.
            fingerDown_ = false;
            movePointer(touchToDrawable(event.tfinger.x, event.tfinger.y), viewport);
            input_.pointerRelease();
            break;
        case SDL_KEYDOWN:
            handleKey(event.key);
            break;
        case SDL_WINDOWEVENT:
            // Only a focus the window really had counts: a display without a window manager
            // may report a loss at start that nobody caused.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
            // Clearing the flag makes a loss count once per gain, so a repeated loss report does
            // not press Pause again.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused_) {
                focused_ = false;
                input_.pressKey(engine::Key::Pause);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Going to the background pauses whatever the focus flag says.
            input_.pressKey(engine::Key::Pause);
            break;
        default:
            break;
    }
}

}  // namespace app
