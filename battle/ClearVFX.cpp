/*
 * Removes the object it sits on two seconds after its first frame.
 */
#include "battle/ClearVFX.h"

#include "engine/Scene.h"

namespace battle {

namespace {

constexpr float kEffectLifetimeSeconds = 2;

}  // namespace

void ClearVFX::onFirstFrame() {
    scene().destroy(object(), kEffectLifetimeSeconds);
}

}  // namespace battle
