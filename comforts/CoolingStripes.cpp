/*
 * Copies the turret's cooling state onto the overlay's active flag each frame, calling setActive
 * only when the two differ.
 */
#include "comforts/CoolingStripes.h"

#include "engine/GameObject.h"

namespace comforts {

void CoolingStripes::reflect(engine::FieldVisitor& f) {
    f.field("turret", turret);
    f.field("stripes", stripes);
}

void CoolingStripes::onFrame() {
    const bool cooling = turret->IsCooling();
    engine::GameObject& overlay = stripes.get();
    if (overlay.activeSelf() != cooling) overlay.setActive(cooling);
}

}  // namespace comforts
