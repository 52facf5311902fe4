#include "battle/Register.h"

namespace battle {

void registerBehaviours(engine::Registry& registry) {
    (void)registry;
}

}  // namespace battle
