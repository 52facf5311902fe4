#include "tests/support/SceneBehaviours.h"

namespace testing_support {

// The engine's own components are in every registry from the start.
void addSceneBehaviours(engine::Registry&) {}

}  // namespace testing_support
