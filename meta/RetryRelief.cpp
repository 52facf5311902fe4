/*
 * Eases the enemies after repeated defeats. onCreate turns the stored count of defeats in a row
 * into a factor and scales the spawners' templates; countDefeat or countVictory later stores the
 * new count, which takes effect at the next creation.
 */
#include "meta/RetryRelief.h"

#include <algorithm>

#include "engine/World.h"
#include "meta/EnemyHitPoints.h"
#include "progression/ProgressKeys.h"

namespace meta {

void RetryRelief::reflect(engine::FieldVisitor& f) {
    f.field("spawners", spawners);
    f.field("hitPointsPerDefeat", hitPointsPerDefeat);
    f.field("lowestShare", lowestShare);
    f.field("defeats", defeats);
    f.field("hitPointsFactor", hitPointsFactor);
}

float RetryRelief::hitPointsFactorFor(int defeatsInARow) const {
    // With 0.1 per defeat and a lowest share of 0.7, two defeats give 0.8, while five give 0.7
    // instead of 0.5.
    const float eased = 1 - hitPointsPerDefeat * static_cast<float>(std::max(0, defeatsInARow));
    // The inner min keeps the lower bound at or below 1, since std::clamp is undefined when its
    // bounds are reversed.
    return std::clamp(eased, std::min(lowestShare, 1.0f), 1.0f);
}

void RetryRelief::onCreate() {
    defeats = storedDefeats();
    hitPointsFactor = hitPointsFactorFor(defeats);
    if (hitPointsFactor < 1) scaleEnemyHitPoints(spawners, hitPointsFactor);
}

int RetryRelief::storedDefeats() const {
    return world().settings().getInt(progression::kDefeatsInARowKey,
                                     progression::kDefeatsInARowDefault);
}

void RetryRelief::countDefeat() {
    store(defeats + 1);
}

void RetryRelief::countVictory() {
    store(0);
}

void RetryRelief::store(int defeatsInARow) {
    // The first outcome stands: with 2 defeats loaded, countDefeat stores 3 and a later
    // countVictory on this object leaves it at 3.
    if (counted_) return;
    counted_ = true;
    world().settings().setInt(progression::kDefeatsInARowKey, defeatsInARow);
}

}  // namespace meta
