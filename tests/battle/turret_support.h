#pragma once
// Scenes built in code for the tank tests: one tank template per kind (cloned the way the tank
// roster deploys tanks), projectile templates without colliders so shots never hit anything
// (only the splinter fragments have one, and only a bursting shell makes them),
// enemies as trigger circles on the "Enemy" layer, and a per-frame record of what a tank did.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/Bullet.h"
#include "battle/BulletGun.h"
#include "battle/BulletSmall.h"
#include "battle/SplinterBullet.h"
#include "battle/Turret.h"
#include "battle/TurretFireCycle.h"
#include "battle/TurretGun.h"
#include "battle/TurretLaser.h"
#include "battle/TurretSplinter.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/support/WorldFixture.h"

namespace tank_tests {

/// Frames of 1/32 s: every time below is exact in binary, and each frame runs one or two
/// physics ticks.
inline constexpr float kDt = 1.0f / 32;
inline constexpr int kEnemyLayer = 1;
inline constexpr int kProjectileLayer = 2;
inline const engine::LayerMask kEnemyMask{1u << kEnemyLayer};
/// The fill colour the template gives the gauge, kept until the cycle first changes it.
inline constexpr engine::Color kSceneFill{0, 0, 1, 1};
inline constexpr engine::Color kRed{1, 0, 0, 1};
inline constexpr engine::Color kGreen{0, 1, 0, 1};
inline const engine::Color kYellow = engine::Color::fromBytes(255, 235, 4, 255);

enum class Kind { Shooter, Laser, Gun, Splinter };

inline const char* kindName(Kind k) {
    switch (k) {
        case Kind::Shooter:
            return "Shooter";
        case Kind::Laser:
            return "Laser";
        case Kind::Gun:
            return "Gun";
        case Kind::Splinter:
            return "Splinter";
    }
    return "?";
}
inline const char* tankTemplateName(Kind k) {
    switch (k) {
        case Kind::Shooter:
            return "TankShooter";
        case Kind::Laser:
            return "TankLaser";
        case Kind::Gun:
            return "TankGun";
        case Kind::Splinter:
            return "TankSplinter";
    }
    return "?";
}
inline const char* projectileName(Kind k) {
    switch (k) {
        case Kind::Gun:
            return "BulletGun";
        case Kind::Splinter:
            return "SplinterShell";
        default:
            return "Bullet";
    }
}
inline int projectilesPerShot(Kind k) {
    return k == Kind::Gun ? 3 : 1;
}

/// Reads one reflected field by name: the running state is private to the behaviour, and the
/// dump and the scene loader see it the same way.
template <class T>
class FieldReader final : public engine::FieldVisitor {
  public:
    explicit FieldReader(const char* wanted) : wanted_(wanted) {}
    bool found = false;
    T value{};

    void field(const char* n, int& v) override { take(n, v); }
    void field(const char* n, float& v) override { take(n, v); }
    void field(const char* n, bool& v) override { take(n, v); }
    void field(const char* n, std::string& v) override { take(n, v); }
    void field(const char* n, engine::Color& v) override { take(n, v); }
    void field(const char* n, engine::Vec2& v) override { take(n, v); }
    void field(const char* n, engine::Vec3& v) override { take(n, v); }
    void field(const char* n, engine::LayerMask& v) override { take(n, v); }
    void field(const char* n, engine::ObjectRef& v) override { take(n, v); }
    void field(const char*, engine::ComponentRefBase&) override {}
    void field(const char* n, std::vector<int>& v) override { take(n, v); }
    void field(const char* n, std::vector<float>& v) override { take(n, v); }
    void field(const char* n, std::vector<engine::ObjectRef>& v) override { take(n, v); }
    void field(const char*, engine::RefListBase&) override {}

  private:
    template <class U>
    void take(const char* n, U& v) {
        if constexpr (std::is_same_v<U, T>) {
            if (wanted_ == n) {
                value = v;
                found = true;
            }
        }
    }
    std::string wanted_;
};

template <class T>
T readField(engine::Component& c, const char* name) {
    FieldReader<T> reader(name);
    c.reflect(reader);
    if (!reader.found) ADD_FAILURE() << "no field " << name << " on " << c.typeName();
    return reader.value;
}

/// The names of the fields as reflect() lists them.
inline std::vector<std::string> fieldNames(engine::Component& c) {
    struct Names final : engine::FieldVisitor {
        std::vector<std::string> names;
        void add(const char* n) { names.emplace_back(n); }
        void field(const char* n, int&) override { add(n); }
        void field(const char* n, float&) override { add(n); }
        void field(const char* n, bool&) override { add(n); }
        void field(const char* n, std::string&) override { add(n); }
        void field(const char* n, engine::Color&) override { add(n); }
        void field(const char* n, engine::Vec2&) override { add(n); }
        void field(const char* n, engine::Vec3&) override { add(n); }
        void field(const char* n, engine::LayerMask&) override { add(n); }
        void field(const char* n, engine::ObjectRef&) override { add(n); }
        void field(const char* n, engine::ComponentRefBase&) override { add(n); }
        void field(const char* n, std::vector<int>&) override { add(n); }
        void field(const char* n, std::vector<float>&) override { add(n); }
        void field(const char* n, std::vector<engine::ObjectRef>&) override { add(n); }
        void field(const char* n, engine::RefListBase&) override { add(n); }
    } names;
    c.reflect(names);
    return names.names;
}

/// What a tank showed at the end of one frame.
struct FrameRecord {
    int frame = 0;
    int projectiles = 0;  ///< projectiles cloned during this frame
    float gauge = 0;
    engine::Color fill;
    float alpha = 1;
};

inline void layersAndTemplates(engine::Scene& s) {
    s.physics().setLayerNames({"Default", "Enemy", "Projectile"});

    // Projectiles carry no collider: the fire cycle is watched without any hit.
    auto projectile = [&s](const char* name) -> engine::GameObject& {
        engine::GameObject& t = s.createTemplate(name);
        t.setLayer(kProjectileLayer);
        t.add<engine::RigidBody>();
        return t;
    };
    engine::GameObject& bullet = projectile("Bullet");
    auto& b = bullet.add<battle::Bullet>();
    b.rb = bullet.get<engine::RigidBody>();
    b.bulletDelletTimer = 1000;

    engine::GameObject& hitEffect = s.createTemplate("HitEffect");
    engine::GameObject& straight = projectile("BulletGun");
    auto& g = straight.add<battle::BulletGun>();
    g.rb = straight.get<engine::RigidBody>();
    g.bulletDelletTimer = 1000;
    g.vfx = hitEffect.ref();

    engine::GameObject& fragment = projectile("Fragment");
    auto& f = fragment.add<battle::BulletSmall>();
    f.rb = fragment.get<engine::RigidBody>();
    auto& fragmentCollider = fragment.add<engine::CircleCollider>();
    fragmentCollider.setTrigger(true);
    fragmentCollider.setRadius(0.05f);
    f.bulletCollider = &fragmentCollider;

    engine::GameObject& shell = projectile("SplinterShell");
    auto& sb = shell.add<battle::SplinterBullet>();
    sb.rb = shell.get<engine::RigidBody>();
    sb.bulletPrefab = fragment.ref();
    sb.enemyMask = kEnemyMask;

    engine::GameObject& enemy = s.createTemplate("Enemy");
    enemy.tag = "Enemy";
    enemy.setLayer(kEnemyLayer);
    auto& c = enemy.add<engine::CircleCollider>();
    c.setTrigger(true);
    c.setRadius(0.2f);
}

/// A tank template of one kind: Head (rotation point) with Muzzle (+ Muzzle2, Muzzle3 for the
/// Gun), a gauge with its fill, the sprite on the root, and for the Laser a beam and sparks
/// that start hidden and stopped.
inline engine::GameObject& tankTemplate(engine::Scene& s, Kind kind) {
    engine::GameObject& tank = s.createTemplate(tankTemplateName(kind));
    auto& sprite = tank.add<engine::Sprite>();
    engine::GameObject& head = s.createTemplateChild(tank, "Head");
    engine::GameObject& muzzle = s.createTemplateChild(head, "Muzzle");
    muzzle.setLocalPosition({0, 0.5f, 0});
    engine::GameObject& gauge = s.createTemplateChild(tank, "Gauge");
    auto& slider = gauge.add<engine::Slider>();
    engine::GameObject& fill = s.createTemplateChild(gauge, "Fill");
    auto& image = fill.add<engine::Image>();
    image.color = kSceneFill;

    battle::TurretFireCycle* cycle = nullptr;
    switch (kind) {
        case Kind::Shooter:
            cycle = &tank.add<battle::Turret>();
            break;
        case Kind::Splinter:
            cycle = &tank.add<battle::TurretSplinter>();
            break;
        case Kind::Gun: {
            auto& gun = tank.add<battle::TurretGun>();
            engine::GameObject& left = s.createTemplateChild(head, "Muzzle2");
            left.setLocalPosition({-0.3f, 0.4f, 0});
            left.setLocalRotation(engine::Quat::aroundZ(20));
            engine::GameObject& right = s.createTemplateChild(head, "Muzzle3");
            right.setLocalPosition({0.3f, 0.4f, 0});
            right.setLocalRotation(engine::Quat::aroundZ(-20));
            gun.firingPoint2 = left.ref();
            gun.firingPoint3 = right.ref();
            cycle = &gun;
            break;
        }
        case Kind::Laser: {
            auto& laser = tank.add<battle::TurretLaser>();
            engine::GameObject& beam = s.createTemplateChild(tank, "Beam");
            auto& line = beam.add<engine::LineRenderer>();
            line.setEnabled(false);
            line.point0 = line.point1 = {9, 9, 9};
            engine::GameObject& sparks = s.createTemplateChild(tank, "Sparks");
            laser.laserLine = beam.get<engine::LineRenderer>();
            laser.sparkVFX = &sparks.add<engine::ParticleEffect>();
            cycle = &laser;
            break;
        }
    }
    cycle->turretRotationPoint = head.ref();
    cycle->enemyMask = kEnemyMask;
    cycle->bulletPrefab = s.findTemplate(projectileName(kind))->ref();
    cycle->firingPoint = muzzle.ref();
    cycle->cooldownSlider = &slider;
    cycle->fillImage = &image;
    cycle->spriteToFade = &sprite;
    return tank;
}

/// A fixture with one template of each tank kind and helpers to deploy, stage and watch.
class TankFixture : public testing_support::WorldFixture {
  public:
    void SetUp() override {
        buildScene([](engine::Scene& s) {
            layersAndTemplates(s);
            for (Kind k : {Kind::Shooter, Kind::Laser, Kind::Gun, Kind::Splinter})
                tankTemplate(s, k);
        });
    }

    /// Clones a tank at `position` as the roster does; its first frame runs on the next frame.
    battle::TurretFireCycle& deploy(Kind kind, engine::Vec3 position = {}) {
        kind_ = kind;
        engine::GameObject& tank = scene().clone(*scene().findTemplate(tankTemplateName(kind)),
                                                 position, engine::Quat::identity());
        tank_ = tank.ref();
        return cycle();
    }
    battle::TurretFireCycle& cycle() { return tank_->require<battle::TurretFireCycle>(); }
    engine::GameObject& tank() { return tank_.get(); }
    engine::GameObject& head() { return *tank().child("Head"); }

    engine::GameObject& enemyAt(engine::Vec3 p, float radius = 0.2f) {
        engine::GameObject& e =
            scene().clone(*scene().findTemplate("Enemy"), p, engine::Quat::identity());
        e.require<engine::CircleCollider>().setRadius(radius);
        return e;
    }

    /// Clones of `name` made since the last call (compared by identity with the live ones).
    int newClones(const std::string& name) {
        std::set<const engine::GameObject*> live;
        int fresh = 0;
        for (const auto& root : scene().roots()) {
            if (root->name() != name + "(Clone)" || root->destroyRequested()) continue;
            live.insert(root.get());
            if (!seen_.count(root.get())) ++fresh;
        }
        seen_ = std::move(live);
        return fresh;
    }

    /// Steps one frame of kDt and records what the tank showed.
    FrameRecord stepAndRecord() {
        step(1, kDt);
        ++frame_;
        auto& c = cycle();
        FrameRecord r;
        r.frame = frame_;
        r.projectiles = newClones(projectileName(kind_));
        r.gauge = c.cooldownSlider->value();
        r.fill = c.fillImage->color;
        r.alpha = c.spriteToFade->color.a;
        return r;
    }
    std::vector<FrameRecord> record(int frames) {
        std::vector<FrameRecord> out;
        for (int i = 0; i < frames; ++i)
            out.push_back(stepAndRecord());
        return out;
    }
    /// Frames (numbered from the deployment, the first frame being 1) on which a shot fell.
    static std::vector<int> shotFrames(const std::vector<FrameRecord>& rs, Kind kind) {
        std::vector<int> frames;
        for (const auto& r : rs) {
            EXPECT_EQ(r.projectiles % projectilesPerShot(kind), 0) << "frame " << r.frame;
            for (int i = 0; i < r.projectiles / projectilesPerShot(kind); ++i)
                frames.push_back(r.frame);
        }
        return frames;
    }

    float timeUntilFire() { return readField<float>(cycle(), "timeUntilFire"); }
    engine::ObjectRef target() { return readField<engine::ObjectRef>(cycle(), "target"); }
    /// Angle in degrees between the head's up axis and the direction to `p`.
    float headMisalignmentTo(engine::Vec3 p) {
        const engine::Vec3 up = head().up();
        const engine::Vec3 d = p - tank().position();
        const float cross = up.x * d.y - up.y * d.x;
        const float dotp = up.x * d.x + up.y * d.y;
        return std::fabs(std::atan2(cross, dotp)) * engine::kRad2Deg;
    }

    Kind kind_ = Kind::Shooter;
    engine::ObjectRef tank_;
    int frame_ = 0;
    std::set<const engine::GameObject*> seen_;
};

}  // namespace tank_tests
