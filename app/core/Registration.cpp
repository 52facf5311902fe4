/*
 * Builds one registry, lets the battle, progression, meta and comforts modules add their
 * behaviours to it in turn, and returns it by value.
 */
#include "app/core/Registration.h"

#include "battle/Register.h"
#include "comforts/Register.h"
#include "meta/Register.h"
#include "progression/Register.h"

namespace app {

engine::Registry makeGameRegistry() {
    engine::Registry registry;
    battle::registerBehaviours(registry);
    progression::registerBehaviours(registry);
    meta::registerBehaviours(registry);
    comforts::registerBehaviours(registry);
    return registry;
}

}  // namespace app
