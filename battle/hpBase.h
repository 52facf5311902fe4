#pragma once
// The player's base: its hit points over their maximum on a label, the losses from rocket
// crashes and enemy shots, the ship's punch on each hit, and the defeat screen at zero.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Text.h"

namespace battle {

class hpBase : public engine::Component {
    ENGINE_COMPONENT(hpBase)
  public:
    engine::Ref<engine::Text> healthBase;
    /// Inactive until defeat.
    engine::ObjectRef defeatScreen;
    /// The visible ship; its scale is punched on each hit.
    engine::ObjectRef ship;
    /// Current hit points; may fall below 0.
    int hitBase = 100;
    /// hitBase on the first frame.
    int maxhealth = 0;

    void reflect(engine::FieldVisitor& f) override;

    void onFirstFrame() override;
    /// Writes the label: hit points (never below 0) over the maximum, e.g. "85/100", "0/100".
    void onFrame() override;
    /// A rocket enemy crashes (its damage, its effect, it is removed without rewards) or an
    /// enemy shot hits (its damage; it flies on); then defeat when hitBase <= 0.
    void onContactBegin(engine::Collider& other) override;

  private:
    void punchShip();
};

}  // namespace battle
