/*
 * Replaces the caller's registry with the game's, so earlier additions are lost.
 */
#include "tests/support/SceneBehaviours.h"

#include "app/core/Registration.h"

namespace testing_support {

void addSceneBehaviours(engine::Registry& registry) {
    registry = app::makeGameRegistry();
}

}  // namespace testing_support
