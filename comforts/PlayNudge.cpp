/*
 * Every frame stores the outcome of whichever end screen is up, then derives the button's scale
 * from that stored flag and the clock. The scale is computed from the resting scale taken on the
 * first frame, not from the current one, so it cannot drift.
 */
#include "comforts/PlayNudge.h"

#include <cmath>
#include <numbers>

#include "comforts/PreferenceKeys.h"
#include "engine/Bind.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace comforts {

void PlayNudge::reflect(engine::FieldVisitor& f) {
    f.field("play", play);
    f.field("victory", victory);
    f.field("defeat", defeat);
    f.field("period", period);
    f.field("swell", swell);
}

void PlayNudge::onFirstFrame() {
    restingScale_ = play->object().localScale();
    shownAt_ = world().time().unscaledTime();
    play->addListener(engine::bindMethod(*this, &PlayNudge::Forget));
}

bool PlayNudge::afterVictory() const {
    return world().preferences().getInt(kPrefLastBattleWon, 0) != 0;
}

void PlayNudge::remember(bool won) {
    // Writes only on a change, because onFrame calls this on every frame an end screen is up.
    if (afterVictory() != won) world().preferences().setInt(kPrefLastBattleWon, won ? 1 : 0);
}

engine::Vec3 PlayNudge::scaleNow() const {
    const bool nudging = afterVictory() && play->interactable && play->object().activeInScene();
    if (!nudging || period <= 0) return restingScale_;
    // With period 1.4 and swell 0.07, 0.7 s in gives phase 0.5, cosine -1 and a peak of 1.07.
    const double phase =
        std::fmod(world().time().unscaledTime() - shownAt_, double(period)) / period;
    const float grow =
        1 + swell * 0.5f * float(1 - std::cos(2 * std::numbers::pi * phase));  // 1 at rest
    return {restingScale_.x * grow, restingScale_.y * grow, restingScale_.z};
}

void PlayNudge::onFrame() {
    if (victory->activeInScene())
        remember(true);
    else if (defeat->activeInScene())
        remember(false);
    const engine::Vec3 scale = scaleNow();
    const engine::Vec3& current = play->object().localScale();
    if (current.x != scale.x || current.y != scale.y) play->object().setLocalScale(scale);
}

}  // namespace comforts
