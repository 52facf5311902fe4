/*
 * Passes the given registry to the battle module, which registers its behaviours there.
 */
#include "tests/support/SceneBehaviours.h"

#include "battle/Register.h"

namespace testing_support {

void addSceneBehaviours(engine::Registry& registry) {
    battle::registerBehaviours(registry);
}

}  // namespace testing_support
