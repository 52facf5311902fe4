// bench/ is the one place besides engine/physics that includes Box2D: the floor has to be
// bare Box2D to show what our adapter, the engine and the game cost on top of it.
#include "bench/PhysicsFloor.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "battle/enemyHealth.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace bench {

namespace {

constexpr float kTick = engine::Time::kPhysicsTick;
constexpr int kMaxTicksPerFrame = engine::Time::kMaxTicksPerFrame;
// The engine's solver iterations (private to engine/physics/PhysicsWorld.cpp).

// A projectile that flies longer or leaves this box starts again.
constexpr float kProjectileLife = 1;
constexpr float kFieldHalfWidth = 6;
constexpr float kFieldTop = 12;
constexpr float kFieldBottom = -9;

// Bit n is set when `layer` meets layer n: meeting only layers 0 and 3 gives 1 + 8 = 9. Sixteen
// bits hold layers 0 to 15.
std::uint16_t filterMask(const engine::PhysicsWorld& physics, int layer) {
    std::uint16_t mask = 0;
    for (int other = 0; other < engine::PhysicsWorld::kMaxLayers; ++other)
        if (physics.layersMeet(layer, other)) mask |= static_cast<std::uint16_t>(1u << other);
    return mask;
}

// Adds one FloorBody for each enabled box or circle collider, so an object with two gives two
// bodies. An inactive object ends the walk there, and its children are left out too.
void snapshotTree(const engine::GameObject& object, const engine::PhysicsWorld& physics,
                  std::vector<FloorBody>& out) {
    if (!object.activeInScene()) return;
    for (const auto& component : object.components()) {
        const auto* collider = dynamic_cast<const engine::Collider*>(component.get());
        if (!collider || !collider->enabled()) continue;
        FloorBody b;
        const engine::Vec3 scale = object.lossyScale();
        if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
            // A mirrored object has a negative scale, hence abs: width 1 at scale -2 gives a half
            // width of 1.
            b.halfSize = {std::abs(box->size().x * scale.x) / 2,
                          std::abs(box->size().y * scale.y) / 2};
        } else if (const auto* circle = dynamic_cast<const engine::CircleCollider*>(collider)) {
            b.circle = true;
            // The larger factor keeps a circle round under uneven scale: radius 0.5 at scale (2,
            // -3) gives 1.5.
            b.radius = circle->radius() * std::max(std::abs(scale.x), std::abs(scale.y));
        } else {
            continue;
        }
        b.sensor = collider->isTrigger();
        b.position = object.position().xy();
        b.angleRadians = object.eulerAngles().z * engine::kDeg2Rad;
        // A layer outside the range counts as layer 0, which keeps the shift below within bounds.
        const int layer = object.layer() >= 0 && object.layer() < engine::PhysicsWorld::kMaxLayers
                              ? object.layer()
                              : 0;
        b.category = static_cast<std::uint16_t>(1u << layer);
        b.mask = filterMask(physics, layer);
        // Checked before the rigid body, so an enemy that also has one still counts as an enemy;
        // an object with neither keeps FloorBody's default role.
        if (const auto* health = object.get<battle::enemyHealth>()) {
            b.role = FloorBody::Role::Enemy;
            // Enemies walk by their position in the game; here Box2D moves them itself.
            if (!health->isStopped) b.velocity = {0, -health->speed};
        } else if (const auto* rb = object.get<engine::RigidBody>()) {
            b.role = FloorBody::Role::Projectile;
            b.velocity = rb->velocity();
        }
        out.push_back(b);
    }
    for (const auto& child : object.children())
        snapshotTree(*child, physics, out);
}

class ContactCounter : public b2ContactListener {
  public:
    long long begun = 0;
    void BeginContact(b2Contact* contact) override {
        // Box2D reports solid pairs here as well; only pairs with at least one sensor are counted.
        if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) ++begun;
    }
};

}  // namespace

std::vector<FloorBody> snapshotBodies(const engine::Scene& scene) {
    std::vector<FloorBody> bodies;
    for (const auto& root : scene.roots())
        snapshotTree(*root, scene.physics(), bodies);
    return bodies;
}

struct PhysicsFloor::Impl {
    struct Moving {
        b2Body* body;
        FloorBody::Role role;
        b2Vec2 start;
        b2Vec2 walk;  // teleported enemies: their velocity, applied by hand
        float age = 0;
    };

    ContactCounter contacts;  // declared first: it outlives the world that calls it
    b2World world{b2Vec2(0, 0)};
    std::vector<Moving> moving;
    float baseY;
    float restartY;
    EnemyMotion motion;
    double gathered = 0;  // as the engine's tick accumulator: double, with its tolerance

    Impl(const std::vector<FloorBody>& bodies, float base, float restart, EnemyMotion how)
        : baseY(base), restartY(restart), motion(how) {
        world.SetContactListener(&contacts);
        for (const FloorBody& b : bodies)
            add(b);
    }

    void add(const FloorBody& b) {
        const bool dynamic = b.role != FloorBody::Role::Fixed;
        // A teleported enemy's body gets no velocity, since walkEnemies moves it; with both it
        // would cover the distance twice.
        const bool teleported = b.role == FloorBody::Role::Enemy && motion == EnemyMotion::Teleport;
        b2BodyDef def;
        def.type = dynamic ? b2_dynamicBody : b2_staticBody;
        def.position.Set(b.position.x, b.position.y);
        def.angle = b.angleRadians;
        def.gravityScale = 0;
        def.fixedRotation = true;
        // Sleeping bodies drop out of the step, and a teleported enemy with zero velocity would
        // soon fall asleep, so the measured load would shrink.
        def.allowSleep = false;
        if (!teleported) def.linearVelocity.Set(b.velocity.x, b.velocity.y);
        b2Body* body = world.CreateBody(&def);

        b2PolygonShape polygon;
        b2CircleShape circle;
        // The minimum of 0.001 keeps a flat box from collapsing to zero area, which would give it
        // no usable mass.
        if (b.circle)
            circle.m_radius = b.radius;
        else
            polygon.SetAsBox(std::max(b.halfSize.x, 0.001f), std::max(b.halfSize.y, 0.001f));
        b2FixtureDef fixture;
        fixture.shape = b.circle ? static_cast<b2Shape*>(&circle) : &polygon;
        fixture.isSensor = b.sensor;
        fixture.density = 1;
        fixture.friction = 0;
        fixture.filter.categoryBits = b.category;
        fixture.filter.maskBits = b.mask;
        // CreateFixture copies the shape, so the local shapes may go out of scope afterwards.
        body->CreateFixture(&fixture);
        const b2Vec2 walk = teleported ? b2Vec2(b.velocity.x, b.velocity.y) : b2Vec2(0, 0);
        // Static bodies are not walked or restarted, so they are not kept here. The spawn position
        // is saved as the restart point.
        if (dynamic) moving.push_back({body, b.role, def.position, walk});
    }

    // Runs before the step, so that the step looks for contacts at the new positions. Enemies with
    // zero velocity are skipped and cost no SetTransform.
    void walkEnemies() {
        for (Moving& m : moving)
            if (m.role == FloorBody::Role::Enemy && (m.walk.x != 0 || m.walk.y != 0))
                m.body->SetTransform(m.body->GetPosition() + kTick * m.walk, m.body->GetAngle());
    }

    // Keeps bodies in play over a long run: enemies below baseY reappear at restartY with the same
    // x, and projectiles go back to where they began. Ages grow by one tick per call, so it must
    // run once after each step.
    void restart() {
        for (Moving& m : moving) {
            const b2Vec2 p = m.body->GetPosition();
            if (m.role == FloorBody::Role::Enemy) {
                if (p.y < baseY) m.body->SetTransform({p.x, restartY}, m.body->GetAngle());
                continue;
            }
            m.age += kTick;
            const bool gone = m.age > kProjectileLife || std::abs(p.x) > kFieldHalfWidth ||
                              p.y > kFieldTop || p.y < kFieldBottom;
            if (gone) {
                m.body->SetTransform(m.start, m.body->GetAngle());
                m.age = 0;
            }
        }
    }

    // Turns frame time into fixed ticks and carries the rest over. With a tick of 0.02 and a limit
    // of five, a first frame of 0.05 runs two ticks and keeps 0.01; one of 0.13 runs five and
    // keeps 0.01 of the 0.03 left.
    void frame(float dt) {
        gathered += dt;
        // The tolerance lets a sum that rounding left just short of a tick still count as one.
        for (int ticks = 0; gathered + 1e-9 >= kTick && ticks < kMaxTicksPerFrame; ++ticks) {
            gathered -= kTick;
            if (motion == EnemyMotion::Teleport) walkEnemies();
            world.Step(kTick, engine::PhysicsWorld::kVelocityIterations,
                       engine::PhysicsWorld::kPositionIterations);
            restart();
        }
        // The engine drops what is beyond five ticks; so does the floor.
        if (gathered >= kTick) gathered = std::fmod(gathered, double{kTick});
    }
};

PhysicsFloor::PhysicsFloor(const std::vector<FloorBody>& bodies, float baseY, float restartY,
                           EnemyMotion motion)
    : impl_(std::make_unique<Impl>(bodies, baseY, restartY, motion)) {}

// Defaulted here, where Impl is complete, because destroying impl_ needs the full type.
PhysicsFloor::~PhysicsFloor() = default;

void PhysicsFloor::frame(float dt) {
    impl_->frame(dt);
}

// A running total since construction: a pair that parts and meets again counts again.
long long PhysicsFloor::contactsBegun() const {
    return impl_->contacts.begun;
}

// Includes the static bodies, so it equals the number of snapshot entries passed in.
int PhysicsFloor::bodyCount() const {
    return impl_->world.GetBodyCount();
}

}  // namespace bench
