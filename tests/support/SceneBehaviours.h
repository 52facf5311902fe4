#pragma once
// The behaviours scenes in a test may name (WorldFixture::loadSceneText, scene files). Each test
// program defines addSceneBehaviours for the folder it tests and the folders below
// (tests/<folder>/SceneBehaviours.cpp), so a test reaches nothing above the folder it tests.
#include "engine/Registry.h"

namespace testing_support {

void addSceneBehaviours(engine::Registry& registry);

/// The engine's own components and the behaviours of the folders under test.
inline engine::Registry sceneRegistry() {
    engine::Registry registry;
    addSceneBehaviours(registry);
    return registry;
}

}  // namespace testing_support
