#pragma once
// An enemy's shot: flies straight down and removes itself 3 s of game time after its first
// frame. It has no contact handling; the base reads its damage and leaves it flying.
#include "engine/Component.h"
#include "engine/Reflect.h"

namespace battle {

class enemyBullet : public engine::Component {
    ENGINE_COMPONENT(enemyBullet)
  public:
    /// Damage the base takes on contact; set by the firing enemy.
    int enemyDamage = 0;
    /// Downward speed, whole world units per second.
    int speed = 0;

    /// Seconds of game time an enemy shot lives.
    static constexpr float kLifetime = 3;

    void reflect(engine::FieldVisitor& f) override;
    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace battle
