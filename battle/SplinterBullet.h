#pragma once
// The Splinter tank's shell: it chases its target; on touching an enemy it deals its damage,
// releases one BulletSmall fragment toward each of the `splinterCount` nearest enemies around
// it and removes itself. It lives 5 seconds of game time from its first frame at most.
#include <vector>

#include "battle/Projectile.h"

namespace battle {

class SplinterBullet : public Projectile {
    ENGINE_COMPONENT(SplinterBullet)
  public:
    // Designer values, set on the shell's template, beside the shared ones.
    engine::ObjectRef bulletPrefab;  ///< fragment template (carries a BulletSmall)
    engine::LayerMask enemyMask;     ///< layers searched for fragment targets
    int splinterCount = 3;           ///< most fragments one hit releases
    float targetingRange = 5;        ///< world units: fragment search radius

    /// The shell's lifetime is fixed, not a designer value.
    static constexpr float kLifetimeSeconds = 5;
    SplinterBullet() { bulletDelletTimer = kLifetimeSeconds; }

    /// Stores the three and writes the damage to the debug log. The shell does not turn to
    /// face the target.
    void SetTarget(engine::ObjectRef _target, int _damage, float _speed) override;
    /// The objects of the colliders on `enemyMask` overlapping the search circle, nearest first
    /// (distance in x and y; equal distances in any order), at most `targetCount` of them.
    std::vector<engine::ObjectRef> FindTargets(int targetCount) const;

    void onPhysicsTick() override;
    void onContactBegin(engine::Collider& other) override;

  protected:
    void reflectAfterBody(engine::FieldVisitor& f) override;
    /// Lists nothing: the lifetime is fixed.
    void reflectLifetime(engine::FieldVisitor&) override {}
    void reflectAfterLifetime(engine::FieldVisitor& f) override;

  private:
    void ReleaseFragments();
};

}  // namespace battle
