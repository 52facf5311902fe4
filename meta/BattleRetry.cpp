/*
 * Retry notes the world and itself, then requests a reload; onFrame acts once that world matches
 * and the asking behaviour is gone.
 */
#include "meta/BattleRetry.h"

#include "engine/Bind.h"
#include "engine/World.h"

namespace meta {

void BattleRetry::reflect(engine::FieldVisitor& f) {
    f.field("retryButton", retryButton);
    f.field("playButton", playButton);
}

void BattleRetry::onFirstFrame() {
    retryButton->addListener(engine::bindMethod(*this, &BattleRetry::Retry));
}

void BattleRetry::onFrame() {
    if (retryIn_ != &world() || askedBy_) return;
    // Cleared before the click, so later frames do not press Play again.
    retryIn_ = nullptr;
    playButton->click();
}

void BattleRetry::Retry() {
    retryIn_ = &world();
    askedBy_ = engine::Ref<BattleRetry>(*this);
    world().requestReload();
}

}  // namespace meta
