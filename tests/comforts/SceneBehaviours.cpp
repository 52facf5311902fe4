/*
 * Fills a registry with the battle, progression, meta and comforts behaviours, so that scene text
 * in tests can name their component types.
 */
#include "tests/support/SceneBehaviours.h"

#include "battle/Register.h"
#include "comforts/Register.h"
#include "meta/Register.h"
#include "progression/Register.h"

namespace testing_support {

void addSceneBehaviours(engine::Registry& registry) {
    battle::registerBehaviours(registry);
    progression::registerBehaviours(registry);
    meta::registerBehaviours(registry);
    comforts::registerBehaviours(registry);
}

}  // namespace testing_support
