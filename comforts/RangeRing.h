#pragma once
// Shows a deployed tank's reach for a moment: a press on the tank's collider shows `ring`
// (a circle picture sized to twice the turret's targetingRange) and writes the turret's
// kind and current statistics on `stats` ("Gun: each shot is 3 shells" over "Damage 2 · 1.5
// shots/s · magazine 30 · cooldown 3 s"); both go away after
// `shownSeconds` of the player's time: unscaled, so a paused battle does not keep them up
// forever, and divided by the fast-forward speed, so a battle at 3x does not take them away
// before they are read.
//
// The tank's collider only catches the pointer: it lies on a layer that meets nothing, so it
// adds no contact to the battle.
#include <string>

#include "battle/TurretFireCycle.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace comforts {

class RangeRing : public engine::Component {
    ENGINE_COMPONENT(RangeRing)
  public:
    // --- designer values -----------------------------------------------------------------
    engine::Ref<battle::TurretFireCycle> turret;
    /// The ring; its object starts hidden.
    engine::Ref<engine::Sprite> ring;
    /// Optional: the statistics line, on an object that starts hidden.
    engine::Ref<engine::Text> stats;
    float shownSeconds = 2.5f;

    // --- running state -------------------------------------------------------------------
    float timeLeft = 0;  ///< the player's seconds until the ring goes away

    void reflect(engine::FieldVisitor& f) override;
    void onPointerDown() override;
    void onFrame() override;

    void Show();
    void Hide();
    /// Two lines: the kind and how it fires (the Gun's shells, the Splinter's fragments),
    /// then its current damage, fire rate, magazine and cooldown in words.
    std::string statsText() const;

  private:
    std::string kindText() const;
};

}  // namespace comforts
