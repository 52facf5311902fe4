#include "progression/Register.h"

namespace progression {

void registerBehaviours(engine::Registry& registry) {
    (void)registry;
}

}  // namespace progression
