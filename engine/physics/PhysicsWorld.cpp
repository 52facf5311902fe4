#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <unordered_map>
#include <utility>

#include "engine/Errors.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr std::uint32_t kAllLayers = (1u << PhysicsWorld::kMaxLayers) - 1;
// Box2D asserts on a polygon without area, so a box scaled to nothing keeps a sliver of one.
constexpr float kMinExtent = 0.001f;
// Half the side of the box a point query searches the tree with.
constexpr float kPointSlop = 0.001f;

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

float zAngleRadians(Quat rotation) {
    return rotation.eulerAngles().z * kDeg2Rad;
}

Collider* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

/// The layer a collider's filter uses: its object's, or layer 0 when the object names none
/// of the sixteen.
int layerOf(const Collider& c) {
    int layer = c.object().layer;
    return layer >= 0 && layer < PhysicsWorld::kMaxLayers ? layer : 0;
}

/// What a collider's fixture is made from; a change in any of it rewrites the shape.
struct ShapeSource {
    Vec2 size;         // box
    float radius = 0;  // circle
    Vec2 offset;
    Vec3 scale;  // the object's world scale
    friend bool operator==(const ShapeSource&, const ShapeSource&) = default;
};

/// What a collider's fixture looks like, in its body's frame (scale applied).
struct ShapeSpec {
    bool circle = false;
    Vec2 centre;
    Vec2 half;  // box half extents
    float radius = 0;
};

ShapeSpec specOf(const ShapeSource& src, bool circle) {
    ShapeSpec s;
    s.circle = circle;
    s.centre = {src.offset.x * src.scale.x, src.offset.y * src.scale.y};
    if (circle)
        s.radius =
            std::max(src.radius * std::max(std::abs(src.scale.x), std::abs(src.scale.y)), 0.0f);
    else
        s.half = {std::max(std::abs(src.size.x * src.scale.x) / 2, kMinExtent),
                  std::max(std::abs(src.size.y * src.scale.y) / 2, kMinExtent)};
    return s;
}

void writeShape(b2Shape& shape, const ShapeSpec& s) {
    if (s.circle) {
        auto& circle = static_cast<b2CircleShape&>(shape);
        circle.m_p = toB2(s.centre);
        circle.m_radius = s.radius;
    } else {
        static_cast<b2PolygonShape&>(shape).SetAsBox(s.half.x, s.half.y, toB2(s.centre), 0);
    }
}

const char* insaneReason(Vec2 position, float angle, const ShapeSpec& s) {
    return physics_limits::problemWith(position, angle, s.centre, s.half, s.radius);
}

bool sameFilter(const b2Filter& a, const b2Filter& b) {
    return a.categoryBits == b.categoryBits && a.maskBits == b.maskBits &&
           a.groupIndex == b.groupIndex;
}

/// Gathers the contacts that begin during a step; the world is locked in here, so it only
/// writes them down.
class ContactRecorder : public b2ContactListener {
  public:
    std::vector<std::pair<Collider*, Collider*>> begun;

    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (a->IsSensor() || b->IsSensor()) begun.emplace_back(colliderOf(a), colliderOf(b));
    }
};

class FixtureCollector : public b2QueryCallback {
  public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    struct Body;
    struct Fixture {
        Collider* collider = nullptr;
        const BoxCollider* box = nullptr;
        const CircleCollider* circle = nullptr;
        Body* body = nullptr;
        b2Fixture* fixture = nullptr;
        ShapeSource source;
        b2Filter filter;
        bool enabled = false;
        bool trigger = false;
        std::uint64_t order = 0;  // registration order, the pointer's tie-break

        ShapeSource sourceNow(Vec3 scale) const {
            return {box ? box->size : Vec2{}, circle ? circle->radius : 0, collider->offset, scale};
        }
    };
    struct Body {
        GameObject* object = nullptr;
        b2Body* body = nullptr;
        std::vector<Fixture*> fixtures;
        Vec2 appliedPosition;
        Quat appliedRotation;
        float appliedAngle = 0;  // radians, of appliedRotation
        // The object's RigidBody as of `componentsSeen` behaviours on it. An object only ever
        // gains behaviours (until it goes, and its body with it), so an unchanged count means
        // an unchanged answer.
        RigidBody* rigidBody = nullptr;
        std::size_t componentsSeen = 0;
        std::size_t orderIndex = 0;  // its entry in `order`
    };

    /// What the last carry-in of a body read from its object and collider, kept densely in
    /// creation order, the order every sweep goes in. A query's sweep compares these with the
    /// object and its collider and passes over a body where nothing differs (the full carry-in
    /// would find nothing to do: it compares the same values with what it applied), without
    /// touching the body's own records. A parented object or several colliders go the full way.
    struct Seen {
        Body* body = nullptr;  // nullptr: the body is gone, its entry squeezed out later
        const GameObject* object = nullptr;
        const Collider* collider = nullptr;
        const BoxCollider* box = nullptr;
        const CircleCollider* circle = nullptr;
        bool valid = false;  // false: the next sweep goes the full way
        bool enabled = false;
        bool trigger = false;
        int layer = 0;
        Vec3 localPosition;
        Quat localRotation;
        Vec3 localScale;
        Vec2 offset;
        Vec2 size;
        float radius = 0;
    };

    /// A body's object placement in the world; a root's is its own fields, read directly.
    struct Placement {
        Vec2 position;
        Quat rotation;
        Vec3 scale;
    };
    static Placement placementOf(const GameObject& o) {
        if (!o.parent()) return {o.localPosition.xy(), o.localRotation, o.localScale};
        return {o.position().xy(), o.rotation(), o.lossyScale()};
    }

    static RigidBody* rigidBodyOf(Body& b) {
        const std::size_t count = b.object->components().size();
        if (count != b.componentsSeen) {
            b.rigidBody = b.object->get<RigidBody>();
            b.componentsSeen = count;
        }
        return b.rigidBody;
    }

    explicit Impl(const PhysicsWorld& owner) : owner(owner) { world.SetContactListener(&recorder); }

    const PhysicsWorld& owner;
    ContactRecorder recorder;  // declared first: it outlives the world that calls it
    b2World world{b2Vec2(0, 0)};
    std::unordered_map<const GameObject*, std::unique_ptr<Body>> bodies;
    std::vector<Seen> order;  // creation order, so syncing is the same on every run
    std::size_t gone = 0;     // entries of `order` whose body is gone
    std::unordered_map<const Collider*, std::unique_ptr<Fixture>> fixtures;
    std::uint64_t nextOrder = 0;
    std::vector<std::string> refused;  // log lines of bodies refuseInsane() took out

    b2Filter filterFor(const Collider& c) const {
        int layer = layerOf(c);
        b2Filter f;
        f.categoryBits = static_cast<std::uint16_t>(1u << layer);
        // A mask of 0 is the per-fixture off switch: existing contacts end, no new ones begin.
        f.maskBits = c.enabled() ? static_cast<std::uint16_t>(owner.meets_[layer]) : 0;
        f.groupIndex = 0;
        return f;
    }

    Body& bodyFor(GameObject& o) {
        auto& slot = bodies[&o];
        if (slot) return *slot;
        slot = std::make_unique<Body>();
        Body& b = *slot;
        b.object = &o;
        b.appliedPosition = o.position().xy();
        b.appliedRotation = o.rotation();
        b.appliedAngle = zAngleRadians(b.appliedRotation);
        b2BodyDef def;
        def.type = rigidBodyOf(b) ? b2_dynamicBody : b2_staticBody;
        def.position = toB2(b.appliedPosition);
        def.angle = b.appliedAngle;
        def.gravityScale = 0;
        def.fixedRotation = true;
        // A sleeping body moved by SetTransform reports no contacts.
        def.allowSleep = false;
        def.awake = true;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&o);
        b.body = world.CreateBody(&def);
        b.orderIndex = order.size();
        Seen entry;
        entry.body = &b;
        entry.object = &o;
        order.push_back(entry);
        return b;
    }

    void dropBody(Body& b) {
        world.DestroyBody(b.body);
        order[b.orderIndex] = {};
        ++gone;
        bodies.erase(b.object);
    }

    /// Squeezes out the entries of gone bodies once they are a fair share of the list, so
    /// that dropping a body costs no search and no move of the others.
    void squeezeOrder() {
        constexpr std::size_t kSmallest = 32;
        if (gone < kSmallest || gone * 8 < order.size()) return;
        std::size_t kept = 0;
        for (Seen& s : order) {
            if (!s.body) continue;
            s.body->orderIndex = kept;
            order[kept++] = s;
        }
        order.resize(kept);
        gone = 0;
    }

    /// Same bytes as the snapshot. remember() keeps no snapshot holding a NaN, so for the
    /// values a snapshot can hold this is the full carry-in's own equality; a -0 where a 0 was
    /// only sends the body the full way.
    template <class T>
    static bool sameBits(const T& now, const T& seen) {
        return std::memcmp(&now, &seen, sizeof(T)) == 0;
    }

    static bool unchanged(const Seen& s) {
        if (!s.valid) return false;
        const GameObject& o = *s.object;
        const Collider& c = *s.collider;
        return !o.parent() && sameBits(o.localPosition, s.localPosition) &&
               sameBits(o.localRotation, s.localRotation) && sameBits(o.localScale, s.localScale) &&
               o.layer == s.layer && c.enabled() == s.enabled && c.isTrigger == s.trigger &&
               sameBits(c.offset, s.offset) && (!s.box || sameBits(s.box->size, s.size)) &&
               (!s.circle || sameBits(s.circle->radius, s.radius));
    }

    static bool anyNaN(std::initializer_list<float> values) {
        return std::any_of(values.begin(), values.end(), [](float v) { return std::isnan(v); });
    }

    static void remember(Seen& s) {
        const Body& b = *s.body;
        const GameObject& o = *s.object;
        s.valid = !o.parent() && b.fixtures.size() == 1;
        if (!s.valid) return;
        const Fixture& f = *b.fixtures.front();
        s.collider = f.collider;
        s.box = f.box;
        s.circle = f.circle;
        s.enabled = f.collider->enabled();
        s.trigger = f.collider->isTrigger;
        s.layer = o.layer;
        s.localPosition = o.localPosition;
        s.localRotation = o.localRotation;
        s.localScale = o.localScale;
        s.offset = f.collider->offset;
        s.size = f.box ? f.box->size : Vec2{};
        s.radius = f.circle ? f.circle->radius : 0;
        const Vec3 p = s.localPosition, k = s.localScale;
        const Quat q = s.localRotation;
        s.valid = !anyNaN({p.x, p.y, p.z, q.x, q.y, q.z, q.w, k.x, k.y, k.z, s.offset.x, s.offset.y,
                           s.size.x, s.size.y, s.radius});
    }

    /// The next sweep carries every body in the full way (the layer table changed).
    void forgetSeen() {
        for (Seen& s : order)
            s.valid = false;
    }

    static void writeSlot(const Fixture& f) {
        const Collider::BodySlot now{f.body->body,
                                     f.fixture,
                                     f.enabled,
                                     f.trigger,
                                     f.body->appliedPosition,
                                     f.body->appliedAngle * kRad2Deg};
        // Written only when it differs: most bodies are swept unchanged many times a frame.
        if (!(f.collider->slot == now)) f.collider->slot = now;
    }

    void add(Collider& c) {
        if (fixtures.count(&c)) return;
        auto record = std::make_unique<Fixture>();
        Fixture& f = *record;
        f.collider = &c;
        f.box = dynamic_cast<const BoxCollider*>(&c);
        f.circle = dynamic_cast<const CircleCollider*>(&c);
        f.source = f.sourceNow(c.object().lossyScale());
        if (const char* why = insaneReason(c.object().position().xy(),
                                           zAngleRadians(c.object().rotation()),
                                           specOf(f.source, f.circle != nullptr)))
            throw EngineError(std::string(why) + ": the collider is kept out of the physics world");
        Body& body = bodyFor(c.object());
        f.body = &body;
        f.filter = filterFor(c);
        f.enabled = c.enabled();
        f.trigger = c.isTrigger;
        f.order = nextOrder++;

        b2PolygonShape polygon;
        b2CircleShape circle;
        b2Shape& shape = f.circle ? static_cast<b2Shape&>(circle) : polygon;
        writeShape(shape, specOf(f.source, f.circle != nullptr));
        b2FixtureDef def;
        def.shape = &shape;
        def.isSensor = f.trigger;
        def.filter = f.filter;
        def.density = 1;
        def.friction = 0;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        f.fixture = body.body->CreateFixture(&def);

        body.fixtures.push_back(&f);
        writeSlot(f);
        fixtures.emplace(&c, std::move(record));
        order[body.orderIndex].valid = false;
    }

    void remove(Collider& c) {
        auto it = fixtures.find(&c);
        if (it == fixtures.end()) return;
        Fixture* f = it->second.get();
        Body& body = *f->body;
        body.body->DestroyFixture(f->fixture);
        body.fixtures.erase(std::find(body.fixtures.begin(), body.fixtures.end(), f));
        fixtures.erase(it);
        c.slot = {};
        if (body.fixtures.empty())
            dropBody(body);
        else
            order[body.orderIndex].valid = false;
    }

    const Fixture* find(const Collider& c) const {
        auto it = fixtures.find(&c);
        return it == fixtures.end() ? nullptr : it->second.get();
    }

    /// Carries a collider's flags and shape into its fixture; true when the shape changed
    /// (its body then has to refresh its broad-phase boxes).
    bool carryIn(Fixture& f, Vec3 scale) {
        const Collider& c = *f.collider;
        b2Filter filter = filterFor(c);
        if (!sameFilter(filter, f.filter)) {
            f.fixture->SetFilterData(filter);
            f.filter = filter;
        }
        f.enabled = c.enabled();
        if (c.isTrigger != f.trigger) {
            f.fixture->SetSensor(c.isTrigger);
            f.trigger = c.isTrigger;
        }
        ShapeSource source = f.sourceNow(scale);
        bool reshaped = !(source == f.source);
        if (reshaped) {
            // Rewritten in place: a new fixture would end and restart every contact it has.
            writeShape(*f.fixture->GetShape(), specOf(source, f.circle != nullptr));
            f.source = source;
        }
        return reshaped;
    }

    /// Carries what game code may have changed into Box2D: transforms, shapes and flags, and
    /// before a step also the body type and velocity (every body then: the velocities go in
    /// anyway).
    void carryIn(bool beforeStep) {
        squeezeOrder();
        // The list is dense but the objects and colliders it points at lie all over the heap:
        // their memory is asked for a few bodies ahead.
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i + kAhead < order.size() && order[i + kAhead].valid) {
                const Seen& next = order[i + kAhead];
                __builtin_prefetch(&next.object->localPosition);
                __builtin_prefetch(&next.object->localScale);
                __builtin_prefetch(&next.collider->offset);
            }
            Seen& s = order[i];
            if (!s.body || (!beforeStep && unchanged(s))) continue;
            if (!carryIn(*s.body, beforeStep)) continue;
            remember(s);
        }
    }

    /// False when the body left the world instead (see refuseInsane).
    bool carryIn(Body& b, bool beforeStep) {
        const Placement now = placementOf(*b.object);
        if (refuseInsane(b, now)) return false;
        RigidBody* rb = nullptr;
        if (beforeStep) {
            rb = rigidBodyOf(b);
            b2BodyType type = rb ? b2_dynamicBody : b2_staticBody;
            if (b.body->GetType() != type) b.body->SetType(type);
        }
        bool reshaped = false;
        for (Fixture* f : b.fixtures)
            reshaped |= carryIn(*f, now.scale);
        if (reshaped && b.body->GetType() == b2_dynamicBody) b.body->ResetMassData();
        bool turned = !(now.rotation == b.appliedRotation);
        if (turned) {
            b.appliedRotation = now.rotation;
            float angle = zAngleRadians(now.rotation);
            turned = angle != b.appliedAngle;
            b.appliedAngle = angle;
        }
        if (reshaped || turned || now.position != b.appliedPosition) {
            b.body->SetTransform(toB2(now.position), b.appliedAngle);
            b.appliedPosition = now.position;
        }
        if (rb) b.body->SetLinearVelocity(toB2(rb->velocity));
        for (Fixture* f : b.fixtures)
            writeSlot(*f);
        return true;
    }

    /// Game code moved, scaled or sped a body to where Box2D would assert: every collider of
    /// it leaves the world (until it is activated again), with one line for the log.
    bool refuseInsane(Body& b, const Placement& now) {
        const char* why = nullptr;
        for (const Fixture* f : b.fixtures)
            if (!why)
                why = insaneReason(now.position, zAngleRadians(now.rotation),
                                   specOf(f->sourceNow(now.scale), f->circle != nullptr));
        if (const RigidBody* rb = rigidBodyOf(b);
            !why && rb && !physics_limits::sane(rb->velocity, physics_limits::kMaxSpeed))
            why = "its velocity is not finite or too large";
        if (!why) return false;
        refused.push_back(b.object->path() + ": " + why +
                          ": its colliders are taken out of the physics world");
        const std::vector<Fixture*> leaving = b.fixtures;
        for (Fixture* f : leaving)
            remove(*f->collider);
        return true;
    }

    /// Writes moving bodies back to their objects.
    void carryOut() {
        for (Seen& s : order) {
            Body* b = s.body;
            if (!b || b->body->GetType() != b2_dynamicBody) continue;
            GameObject& o = *b->object;
            Vec2 moved = fromB2(b->body->GetPosition());
            if (moved != b->appliedPosition) {
                o.setPosition({moved.x, moved.y, o.position().z});
                // Read back, so that a parent's rounding does not look like a move by game code.
                b->appliedPosition = o.position().xy();
                // What was applied moved under the snapshot: game code putting the object back
                // where the snapshot saw it would otherwise look like no change at all.
                s.valid = false;
            }
            if (auto* rb = rigidBodyOf(*b)) rb->velocity = fromB2(b->body->GetLinearVelocity());
        }
    }

    std::vector<b2Fixture*> inBox(Vec2 min, Vec2 max) const {
        FixtureCollector collector;
        b2AABB box;
        box.lowerBound = toB2(min);
        box.upperBound = toB2(max);
        world.QueryAABB(&collector, box);
        return std::move(collector.found);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
    meets_.fill(kAllLayers);
}

PhysicsWorld::~PhysicsWorld() = default;

int PhysicsWorld::layerIndex(const std::string& name) const {
    auto it = std::find(layerNames_.begin(), layerNames_.end(), name);
    return it == layerNames_.end() ? -1 : static_cast<int>(it - layerNames_.begin());
}

void PhysicsWorld::setLayerNames(std::vector<std::string> names) {
    if (names.size() > static_cast<std::size_t>(kMaxLayers))
        throw EngineError("a scene names " + std::to_string(names.size()) +
                          " physics layers; at most " + std::to_string(kMaxLayers) + " exist");
    layerNames_ = std::move(names);
}

void PhysicsWorld::setLayersMeet(int a, int b, bool meet) {
    if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers)
        throw IndexOutOfRange("physics layers " + std::to_string(a) + " and " + std::to_string(b) +
                              ": layers are 0.." + std::to_string(kMaxLayers - 1));
    if (meet) {
        meets_[a] |= 1u << b;
        meets_[b] |= 1u << a;
    } else {
        meets_[a] &= ~(1u << b);
        meets_[b] &= ~(1u << a);
    }
    impl_->forgetSeen();
}

bool PhysicsWorld::layersMeet(int a, int b) const {
    if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers) return false;
    return (meets_[a] >> b) & 1u;
}

void PhysicsWorld::add(Collider& c) {
    impl_->add(c);
}

void PhysicsWorld::remove(Collider& c) {
    impl_->remove(c);
}

std::vector<PhysicsWorld::Contact> PhysicsWorld::step(float dt) {
    impl_->carryIn(true);
    impl_->recorder.begun.clear();
    impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
    impl_->carryOut();
    std::vector<Contact> contacts;
    contacts.reserve(impl_->recorder.begun.size());
    for (auto [a, b] : impl_->recorder.begun)
        contacts.push_back({a, b, a->object().ref(), b->object().ref()});
    impl_->recorder.begun.clear();
    return contacts;
}

std::vector<std::string> PhysicsWorld::takeRefused() {
    return std::exchange(impl_->refused, {});
}

bool PhysicsWorld::isLive(const Collider& c) const {
    return impl_->find(c) != nullptr && c.enabled();
}

std::vector<Collider*> PhysicsWorld::overlapCircle(Vec2 centre, float radius,
                                                   LayerMask mask) const {
    impl_->carryIn(false);
    // A query box beyond the bounds would overflow inside Box2D's tree: nothing is out there.
    if (!physics_limits::sane(centre) || !physics_limits::sane(radius)) return {};
    radius = std::max(radius, 0.0f);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform circleXf(toB2(centre), b2Rot(0));
    std::vector<Collider*> hits;
    for (b2Fixture* f : impl_->inBox({centre.x - radius, centre.y - radius},
                                     {centre.x + radius, centre.y + radius})) {
        Collider* c = colliderOf(f);
        if (!c->enabled() || !mask.contains(layerOf(*c))) continue;
        if (std::find(hits.begin(), hits.end(), c) != hits.end()) continue;
        const b2Shape* shape = f->GetShape();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            if (b2TestOverlap(&circle, 0, shape, child, circleXf, f->GetBody()->GetTransform())) {
                hits.push_back(c);
                break;
            }
        }
    }
    return hits;
}

Collider* PhysicsWorld::colliderAt(Vec2 point) const {
    impl_->carryIn(false);
    if (!physics_limits::sane(point)) return nullptr;
    Collider* best = nullptr;
    // Objects without a sprite draw nothing, so anything drawn lies above them.
    long long bestSort = LLONG_MIN;
    std::uint64_t bestOrder = 0;
    Vec2 slop{kPointSlop, kPointSlop};
    for (b2Fixture* f : impl_->inBox(point - slop, point + slop)) {
        Collider* c = colliderOf(f);
        if (!c->enabled() || !f->TestPoint(toB2(point))) continue;
        auto* sprite = c->object().get<Sprite>();
        long long sort = sprite ? sprite->sortOrder : LLONG_MIN + 1;
        std::uint64_t order = impl_->find(*c)->order;
        if (!best || sort > bestSort || (sort == bestSort && order > bestOrder)) {
            best = c;
            bestSort = sort;
            bestOrder = order;
        }
    }
    return best;
}

std::size_t PhysicsWorld::bodyCount() const {
    return static_cast<std::size_t>(impl_->world.GetBodyCount());
}

}  // namespace engine
