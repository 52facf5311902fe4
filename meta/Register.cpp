#include "meta/Register.h"

namespace meta {

void registerBehaviours(engine::Registry& registry) {
    (void)registry;
}

}  // namespace meta
