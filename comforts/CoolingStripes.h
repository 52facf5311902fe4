#pragma once
// Lets a tank's cooldown read in more than the gauge's colour: `stripes` (a striped overlay on
// the gauge) is shown while `turret` cools down and hidden while it is ready to fire. The
// fill's colours stay the turret's own.
#include "battle/TurretFireCycle.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"

namespace comforts {

class CoolingStripes : public engine::Component {
    ENGINE_COMPONENT(CoolingStripes)
  public:
    engine::Ref<battle::TurretFireCycle> turret;
    engine::ObjectRef stripes;

    void reflect(engine::FieldVisitor& f) override;
    void onFrame() override;
};

}  // namespace comforts
