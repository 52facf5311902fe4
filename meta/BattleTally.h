#pragma once
// Counts the kills of this scene load (battle::EnemyKilled; a rocket crashing into the ship is
// no kill) for the end screens. Sits on an object that stays active: the screens themselves
// are hidden while the battle is fought.
#include "engine/Component.h"
#include "engine/EventBus.h"
#include "engine/Reflect.h"

namespace meta {

class BattleTally : public engine::Component {
    ENGINE_COMPONENT(BattleTally)
  public:
    int kills = 0;

    void reflect(engine::FieldVisitor& f) override { f.field("kills", kills); }
    void onCreate() override;

  private:
    engine::EventBus::Subscription killsHeard_;
};

}  // namespace meta
