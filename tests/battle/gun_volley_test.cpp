// The Gun: three straight projectiles per shot, one from each muzzle along its up axis, and
// one magazine shot per volley. Frames are 1/32 s; with a 3 s cooldown frame 97 is the first
// ready one.
#include <gtest/gtest.h>

#include "battle/enemyHealth.h"
#include "tests/battle/turret_support.h"

namespace tank_tests {
namespace {

class GunVolley : public TankFixture {
  public:
    std::vector<engine::GameObject*> projectilesMadeLastFrame() {
        std::vector<engine::GameObject*> made;
        for (const auto& root : scene().roots())
            if (root->name() == "BulletGun(Clone)" && !root->require<battle::BulletGun>().started())
                made.push_back(root.get());
        return made;
    }
};

TEST_F(GunVolley, NinetyProjectilesPerMagazineOfThirty) {
    auto& gun = deploy(Kind::Gun);
    gun.bps = 16;  // no shot on the cooldown-start frame
    enemyAt({0, 3, 0});
    const auto rs = record(252);
    int beforeCooldown = 0, during = 0;
    for (const auto& r : rs)
        (r.frame <= 156 ? beforeCooldown : during) += r.projectiles;
    EXPECT_EQ(beforeCooldown, 90);
    EXPECT_EQ(during, 0) << "the magazine of 30 volleys is spent";
}

TEST_F(GunVolley, EachProjectileFliesAlongItsOwnMuzzle) {
    auto& gun = deploy(Kind::Gun);
    gun.bps = 32;
    gun.gunDMG = 3;
    gun.bulletSP = 6;
    engine::GameObject& enemy = enemyAt({2, 2, 0});
    record(96);
    step(1, kDt);  // frame 97: the first volley, the head turned part of the way
    const auto made = projectilesMadeLastFrame();
    ASSERT_EQ(made.size(), 3u);
    engine::GameObject& head = *tank().child("Head");
    const char* muzzles[] = {"Muzzle", "Muzzle2", "Muzzle3"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(muzzles[i]);
        const engine::GameObject& muzzle = *head.child(muzzles[i]);
        auto& p = made[i]->require<battle::BulletGun>();
        // Where the muzzle was at the shot: the head's punch has scaled it out since.
        const engine::Vec3 atShot = head.rotation().rotate(muzzle.localPosition());
        EXPECT_NEAR(made[i]->position().x, atShot.x, 1e-5f);
        EXPECT_NEAR(made[i]->position().y, atShot.y, 1e-5f);
        EXPECT_EQ(made[i]->rotation(), engine::Quat::identity());
        EXPECT_EQ(p.direction, muzzle.up().xy());
        EXPECT_EQ(p.target, enemy.ref());
        EXPECT_EQ(p.bulletDamage, 3);
        EXPECT_FLOAT_EQ(p.bulletSpeed, 6);
    }
    // The outer muzzles are turned 20 degrees either way: the volley spreads.
    EXPECT_NE(made[1]->require<battle::BulletGun>().direction,
              made[2]->require<battle::BulletGun>().direction);
}

TEST_F(GunVolley, ThreeDamageLinesPerVolley) {
    auto& gun = deploy(Kind::Gun);
    gun.bps = 16;
    gun.gunDMG = 7;
    enemyAt({0, 3, 0});
    const auto shots = shotFrames(record(104), Kind::Gun);  // volleys on frames 98..104
    ASSERT_EQ(shots.size(), 4u);
    int lines = 0;
    for (const auto& line : logLines())
        lines += line == "7";
    EXPECT_EQ(lines, 12);
}

// With colliders on the projectiles: every one of a volley deals the tank's damage to the
// enemy in its way.
TEST_F(GunVolley, EveryProjectileOfAVolleyDealsTheTanksDamage) {
    engine::GameObject& straight = *scene().findTemplate("BulletGun");
    auto& collider = straight.add<engine::CircleCollider>();
    collider.setTrigger(true);
    collider.setRadius(0.05f);

    engine::GameObject& enemyTemplate = scene().createTemplate("WideEnemy");
    enemyTemplate.tag = "Enemy";
    enemyTemplate.setLayer(kEnemyLayer);
    auto& wide = enemyTemplate.add<engine::BoxCollider>();
    wide.setTrigger(true);
    wide.setSize({4, 0.5f});
    auto& bar = enemyTemplate.add<engine::Slider>();
    auto& health = enemyTemplate.add<battle::enemyHealth>();
    health.healthSlider = &bar;
    health.spriteRenderer = &enemyTemplate.add<engine::Sprite>();
    health.speed = 0;
    health.hitPoints = 100;

    auto& gun = deploy(Kind::Gun);
    gun.bps = 16;
    gun.gunDMG = 5;
    gun.shotsBeforeCooldown = 1;
    engine::GameObject& enemy = scene().clone(enemyTemplate, {0, 3, 0}, engine::Quat::identity());
    record(98 + 64);  // one volley on frame 98, then two seconds of flight
    EXPECT_EQ(enemy.require<battle::enemyHealth>().hitPoints, 100 - 3 * 5);
}

}  // namespace
}  // namespace tank_tests
