#pragma once
// The Splinter tank's shell: it chases its target; on touching an enemy it deals its damage,
// releases one BulletSmall fragment toward each of the `splinterCount` nearest enemies around
// it and removes itself. It lives 5 seconds of game time from its first frame at most.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Reflect.h"
#include "engine/physics/RigidBody.h"

namespace battle {

class SplinterBullet : public engine::Component {
    ENGINE_COMPONENT(SplinterBullet)
  public:
    // Designer values, set on the shell's template.
    engine::Ref<engine::RigidBody> rb;  ///< the shell's own body, whose velocity is set
    engine::ObjectRef bulletPrefab;     ///< fragment template (carries a BulletSmall)
    engine::LayerMask enemyMask;        ///< layers searched for fragment targets
    float bulletSpeed = 5;              ///< world units per second; replaced by SetTarget
    int bulletDamage = 1;               ///< damage of the direct hit; replaced by SetTarget
    int splinterCount = 3;              ///< most fragments one hit releases
    float targetingRange = 5;           ///< world units: fragment search radius
    engine::ObjectRef target;           ///< the enemy chased

    void reflect(engine::FieldVisitor& f) override;

    /// Called by the Splinter tank right after cloning, before the first frame. Stores the
    /// three and writes the damage to the debug log. The shell does not turn to face the target.
    void SetTarget(engine::ObjectRef _target, int _damage, float _speed);
    /// The objects of the colliders on `enemyMask` overlapping the search circle, nearest first
    /// (distance in x and y; equal distances in any order), at most `targetCount` of them.
    std::vector<engine::ObjectRef> FindTargets(int targetCount) const;

    void onFirstFrame() override;
    void onPhysicsTick() override;
    void onContactBegin(engine::Collider& other) override;

  private:
    void ReleaseFragments();
};

}  // namespace battle
