/*
 * Plays a timed change of place, size and alpha on one object. Creation records the resting place,
 * scale and alphas; each activation resets the clock, and each frame computes the look from those
 * records and the time played, not from the previous frame, so a replay starts from the same
 * state. The end hides or destroys the object.
 */
#include "battle/FadeAway.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace battle {

namespace {

// The colour of a Text, Image or Sprite component: the ones the flourish fades.
engine::Color* fadedColour(engine::Component& c) {
    if (auto* text = dynamic_cast<engine::Text*>(&c)) return &text->color;
    if (auto* image = dynamic_cast<engine::Image*>(&c)) return &image->color;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(&c)) return &sprite->color;
    return nullptr;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void FadeAway::reflect(engine::FieldVisitor& f) {
    f.field("seconds", seconds);
    f.field("rise", rise);
    f.field("startScale", startScale);
    f.field("endScale", endScale);
    f.field("startAlpha", startAlpha);
    f.field("endAlpha", endAlpha);
    f.field("fadeDelay", fadeDelay);
    f.field("unscaledTime", unscaledTime);
    f.field("keep", keep);
    f.field("flash", flash);
    f.field("elapsed", elapsed);
}

void FadeAway::onCreate() {
    origin_ = object().localPosition();
    restScale_ = object().localScale();
    // Found once: the frames only write the alphas.
    for (const auto& c : object().components())
        if (engine::Color* colour = fadedColour(*c)) faded_.push_back({colour, colour->a});
}

void FadeAway::onActivate() {
    // Read at each activation, so a changed effect strength applies from the next showing on and
    // not in the middle of one.
    strength_ = flash ? scene().tweens().strength() : 1.0f;
    elapsed = 0;
    show(0);
}

void FadeAway::onFrame() {
    const engine::Time& time = world().time();
    elapsed += unscaledTime ? time.unscaledFrameTime() : time.frameTime();
    if (elapsed < seconds) {
        show(elapsed);
        return;
    }
    // The last step usually overshoots, so the end values are shown exactly before the object
    // goes.
    show(seconds);
    finish();
}

void FadeAway::show(float at) {
    // A length of 0 or less counts as already over, which also avoids a division by zero.
    const float t = seconds > 0 ? std::clamp(at / seconds, 0.0f, 1.0f) : 1.0f;
    const float eased = engine::evaluateEase(engine::Ease::OutCubic, t);
    engine::GameObject& o = object();
    o.setLocalPosition(origin_ + rise * eased);
    float scale = lerp(startScale, endScale, eased);
    // Only the departure from full size shrinks: a scale of 1.4 at strength 0.5 becomes 1.2, while
    // 1 stays 1.
    scale = 1 + (scale - 1) * strength_;
    o.setLocalScale(restScale_ * scale);
    const float fading = seconds - fadeDelay;
    // The fade fills the time left after the delay: with 0.6 seconds and a delay of 0.2, 0.4
    // seconds in gives 0.2 / 0.4 = 0.5. If the delay leaves no time, the fade runs over the whole
    // length.
    const float faded = fading > 0 ? std::clamp((at - fadeDelay) / fading, 0.0f, 1.0f) : t;
    float alpha = lerp(startAlpha, endAlpha, faded);
    alpha *= strength_;
    for (const Faded& f : faded_)
        f.colour->a = f.restAlpha * alpha;
}

void FadeAway::finish() {
    if (keep)
        object().setActive(false);
    else
        scene().destroy(object());
}

}  // namespace battle
