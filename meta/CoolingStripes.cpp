/*
 * Mirrors the turret's cooling state onto the stripes overlay each frame, calling setActive only
 * when the two differ.
 */
#include "meta/CoolingStripes.h"

#include "engine/GameObject.h"

namespace meta {

void CoolingStripes::reflect(engine::FieldVisitor& f) {
    f.field("turret", turret);
    f.field("stripes", stripes);
}

void CoolingStripes::onFrame() {
    const bool cooling = turret->IsCooling();
    engine::GameObject& overlay = stripes.get();
    if (overlay.activeSelf() != cooling) overlay.setActive(cooling);
}

}  // namespace meta
