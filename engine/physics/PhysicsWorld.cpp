#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>

#include "engine/Errors.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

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
    int layer = c.object().layer();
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
struct ShapeGeometry {
    bool circle = false;
    Vec2 centre;
    Vec2 half;  // box half extents
    float radius = 0;
};

ShapeGeometry geometryOf(const ShapeSource& src, bool circle) {
    ShapeGeometry s;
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

void writeShape(b2Shape& shape, const ShapeGeometry& s) {
    if (s.circle) {
        auto& circle = static_cast<b2CircleShape&>(shape);
        circle.m_p = toB2(s.centre);
        circle.m_radius = s.radius;
    } else {
        static_cast<b2PolygonShape&>(shape).SetAsBox(s.half.x, s.half.y, toB2(s.centre), 0);
    }
}

const char* insaneReason(Vec2 position, float angle, const ShapeGeometry& s) {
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

/// Finds the broad-phase proxy of a fixture's only child (our shapes have one), so that the
/// fixture's box in Box2D's tree can be read later (b2BroadPhase::GetFatAABB).
class ProxyFinder {
  public:
    ProxyFinder(const b2BroadPhase& broadPhase, const b2Fixture& fixture)
        : broadPhase_(broadPhase), fixture_(fixture) {
        broadPhase.Query(this, fixture.GetAABB(0));
    }
    int found = b2BroadPhase::e_nullProxy;
    bool QueryCallback(int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase_.GetUserData(proxyId));
        if (proxy->fixture != &fixture_ || proxy->childIndex != 0) return true;
        found = proxyId;
        return false;
    }

  private:
    const b2BroadPhase& broadPhase_;
    const b2Fixture& fixture_;
};

/// Whether b2Body::SetTransform to where the body already is would still take the fixture's
/// box out of Box2D's tree and put it back: its b2DynamicTree::MoveProxy (no displacement)
/// keeps the box while it holds the shape and is not too large for it.
bool transformWouldRebox(const b2BroadPhase& broadPhase, const b2Fixture& fixture, int proxyId,
                         const b2Transform& xf) {
    b2AABB aabb;
    fixture.GetShape()->ComputeAABB(&aabb, xf, 0);
    const b2AABB& tree = broadPhase.GetFatAABB(proxyId);
    if (!tree.Contains(aabb)) return true;
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    b2AABB huge;
    huge.lowerBound = (aabb.lowerBound - r) - 4.0f * r;
    huge.upperBound = (aabb.upperBound + r) + 4.0f * r;
    return !huge.Contains(tree);
}

/// transformWouldRebox() for the one fixture of `body`, whose shape the physics world wrote
/// from `geometry`, told from that geometry where the answer holds with a margin far beyond any
/// rounding of Box2D's own arithmetic, so that the fixture and its shape, which have mostly left
/// the cache, are read only for a close call.
bool transformWouldRebox(const b2BroadPhase& broadPhase, const b2Body& body,
                         const ShapeGeometry& geometry, int proxyId, const b2Transform& xf) {
    const b2Vec2 centre = b2Mul(xf, toB2(geometry.centre));
    float reachX = geometry.radius;
    float reachY = geometry.radius;
    if (!geometry.circle) {
        const float c = std::abs(xf.q.c);
        const float s = std::abs(xf.q.s);
        reachX = c * geometry.half.x + s * geometry.half.y + b2_polygonRadius;
        reachY = s * geometry.half.x + c * geometry.half.y + b2_polygonRadius;
    }
    const float slack = 1e-5f * (1 + std::abs(centre.x) + std::abs(centre.y) + reachX + reachY);
    const b2AABB& tree = broadPhase.GetFatAABB(proxyId);
    // The room on each side between the shape's box and the tree's: below 0 the shape is out
    // of it, above five margins the tree's box is too large for it.
    const float room[] = {
        centre.x - reachX - tree.lowerBound.x, centre.y - reachY - tree.lowerBound.y,
        tree.upperBound.x - (centre.x + reachX), tree.upperBound.y - (centre.y + reachY)};
    constexpr float kLargestRoom = 5 * b2_aabbExtension;
    bool close = false;
    for (const float r : room) {
        if (r < -slack || r > kLargestRoom + slack) return true;
        close |= r <= slack || r >= kLargestRoom - slack;
    }
    return close && transformWouldRebox(broadPhase, *body.GetFixtureList(), proxyId, xf);
}

class FixtureCollector : public b2QueryCallback {
  public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }
};

/// A collider's fixture as last carried in.
struct Fixture {
    Collider* collider = nullptr;
    const BoxCollider* box = nullptr;
    const CircleCollider* circle = nullptr;
    PhysicsBody* body = nullptr;
    b2Fixture* fixture = nullptr;
    int proxyId = b2BroadPhase::e_nullProxy;  // its one child's box in Box2D's broad phase
    ShapeSource source;
    ShapeGeometry geometry;  // of `source`, what the boundary checks of a moved body look at
    b2Filter filter;
    bool trigger = false;
    std::uint64_t order = 0;  // registration order, the pointer's tie-break

    ShapeSource sourceNow(Vec3 scale) const {
        return {box ? box->size() : Vec2{}, circle ? circle->radius() : 0, collider->offset(),
                scale};
    }
};

}  // namespace

/// An object's body as last carried in, and whether the object or its colliders changed since.
/// What the walks over every body read, and what the carry-in of a move reads of a body with
/// one fixture centred on it (most have one), comes first, within one cache line: ten thousand
/// bodies are told of their move every frame and walked every step, and this line is all they
/// read of the record.
struct alignas(64) PhysicsBody {
    // Moved on by a lead in the last step (see carryInBeforeStep): Box2D holds it that lead
    // ahead of its object, which stands at appliedPosition until the next carry-in sets it back.
    bool ahead : 1 = false;
    bool placementStale : 1 = false;  // transform, layer, flags or shape may differ from Box2D's
    bool onlyMoved : 1 = false;       // of those, only the position (see carryInMove)
    bool typeStale : 1 = false;       // behaviours were added: the RigidBody may have come
    bool queued : 1 = false;          // in Impl::changed
    bool movedToKnown : 1 = false;    // only moved, and its object's world position is movedTo
    // Of a body with one fixture: what the carry-in of a move reads of it, so that it reads
    // neither the fixture's record nor Box2D's fixture and shape, which have mostly left the
    // cache by then.
    bool sole : 1 = false;
    bool soleCircle : 1 = false;
    bool soleCentred : 1 = false;    // its shape's centre is the body's origin
    bool hasRigidBody : 1 = false;   // as of `componentsSeen` (see rigidBody)
    std::uint8_t soleLayer : 4 = 0;  // its filter's layer
    std::uint16_t solidMeets = 0;    // the layers its enabled solid fixtures meet
    float appliedAngle = 0;          // radians, of appliedRotation
    std::uint32_t queueIndex = 0;    // its entry in Impl::changed while `queued`
    int soleProxyId = b2BroadPhase::e_nullProxy;
    b2Body* body = nullptr;
    // The RigidBody's velocity, kept here by its setter and the carry-out, so that a step
    // need not read the behaviour: ten thousand walking enemies have one.
    Vec2 velocity;
    Vec2 appliedPosition;
    Vec2 steppedPosition;  // appliedPosition as of the last step
    // Told by the mover (a scene root's new position), so that the carry-in need not read the
    // object, which by then has mostly left the cache.
    Vec2 movedTo;
    Vec2 soleExtent;  // the sole fixture's half extents, or its radius twice

    Vec2 soleCentre;
    GameObject* object = nullptr;

    std::vector<Fixture*> fixtures;
    Quat appliedRotation;
    b2Rot appliedRot;  // of appliedAngle
    // The object's RigidBody as of `componentsSeen` behaviours on it. An object only ever
    // gains behaviours (until it goes, and its body with it), so an unchanged count means an
    // unchanged answer.
    RigidBody* rigidBody = nullptr;
    std::size_t componentsSeen = 0;
    std::uint64_t serial = 0;    // creation order, the order every carry-in goes in
    std::size_t orderIndex = 0;  // its entry in Impl::order
};

struct PhysicsWorld::Impl {
    static RigidBody* rigidBodyOf(PhysicsBody& b) {
        const std::size_t count = b.object->components().size();
        if (count != b.componentsSeen) {
            b.rigidBody = b.object->get<RigidBody>();
            b.hasRigidBody = b.rigidBody != nullptr;
            // Its fields were set before it had a body to tell (scene files, clones).
            if (b.rigidBody) b.velocity = b.rigidBody->velocity();
            b.componentsSeen = count;
        }
        return b.rigidBody;
    }

    /// What the step left of a moving body's velocity, in the behaviour and in the record.
    static void writeBackVelocity(PhysicsBody& b, Vec2 velocity) {
        b.rigidBody->velocity_ = velocity;
        b.velocity = velocity;
    }

    explicit Impl(const PhysicsWorld& owner) : owner(owner) { world.SetContactListener(&recorder); }

    const PhysicsWorld& owner;
    ContactRecorder recorder;  // declared first: it outlives the world that calls it
    b2World world{b2Vec2(0, 0)};
    std::unordered_map<const GameObject*, std::unique_ptr<PhysicsBody>> bodies;
    // Every body in creation order (nullptr: gone, squeezed out later), for the walks that
    // concern every moving body.
    std::vector<PhysicsBody*> order;
    std::size_t gone = 0;  // entries of `order` whose body is gone
    // The bodies told of a change since their last carry-in (nullptr: gone since).
    std::vector<PhysicsBody*> changed;
    // The body whose object the carry-out is writing to: that write is no change to carry in.
    const PhysicsBody* writingBack = nullptr;
    // Whether a carry-in since the last step called SetTransform, and if none did, a body
    // whose SetTransform was left out as writing nothing new (place()).
    bool placedSinceStep = false;
    PhysicsBody* owedPlacement = nullptr;
    // Filled by the carry-in before a step for the carry-out after it, in creation order: the
    // moving bodies the step moves by their own velocity, and the led ones whose velocity was
    // -0 (so that the carry-out need not walk every body).
    std::vector<PhysicsBody*> steppedFree;
    std::vector<PhysicsBody*> zeroedAfterStep;
    std::unordered_map<const Collider*, std::unique_ptr<Fixture>> fixtures;
    // Enabled solid fixtures per layer, as Box2D holds them: where none can meet a body's
    // solid fixtures, nothing in a step can push it.
    std::array<int, kMaxLayers> solid{};
    std::uint32_t solidLayers = 0;  // the layers whose count is above 0
    std::uint64_t nextOrder = 0;
    std::vector<std::string> refused;  // log lines of the bodies refuse() took out
    std::uint64_t nextSerial = 0;
    bool leads = true;

    b2Filter filterFor(const Collider& c) const {
        int layer = layerOf(c);
        b2Filter f;
        f.categoryBits = static_cast<std::uint16_t>(1u << layer);
        // A mask of 0 is the per-fixture off switch: existing contacts end, no new ones begin.
        f.maskBits = c.enabled() ? static_cast<std::uint16_t>(owner.meets_[layer]) : 0;
        f.groupIndex = 0;
        return f;
    }

    void markChanged(PhysicsBody& b, bool behaviours, bool positionOnly = false,
                     const Vec3* movedTo = nullptr) {
        if (&b == writingBack) return;
        b.onlyMoved = b.placementStale ? b.onlyMoved && positionOnly : positionOnly;
        b.movedToKnown = positionOnly && movedTo;
        if (movedTo) b.movedTo = movedTo->xy();
        b.placementStale = true;
        b.typeStale |= behaviours;
        if (b.queued) return;
        b.queued = true;
        b.queueIndex = static_cast<std::uint32_t>(changed.size());
        changed.push_back(&b);
    }

    PhysicsBody& bodyFor(GameObject& o) {
        if (o.body_) return *o.body_;
        auto record = std::make_unique<PhysicsBody>();
        PhysicsBody& b = *record;
        b.object = &o;
        b.appliedPosition = o.position().xy();
        b.appliedRotation = o.rotation();
        b.appliedAngle = zAngleRadians(b.appliedRotation);
        b.appliedRot.Set(b.appliedAngle);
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
        b.steppedPosition = b.appliedPosition;
        b.serial = nextSerial++;
        b.orderIndex = order.size();
        order.push_back(&b);
        o.body_ = &b;
        o.countBodiesAbove(1);
        bodies.emplace(&o, std::move(record));
        return b;
    }

    void dropBody(PhysicsBody& b) {
        if (&b == owedPlacement) setTransform(b, b.appliedPosition);
        world.DestroyBody(b.body);
        order[b.orderIndex] = nullptr;
        ++gone;
        if (b.queued) changed[b.queueIndex] = nullptr;
        b.object->body_ = nullptr;
        b.object->countBodiesAbove(-1);
        bodies.erase(b.object);
    }

    /// Squeezes out the entries of gone bodies once they are a fair share of the list, so
    /// that dropping a body costs no search and no move of the others.
    void squeezeOrder() {
        constexpr std::size_t kSmallest = 32;
        if (gone < kSmallest || gone * 8 < order.size()) return;
        std::size_t kept = 0;
        for (PhysicsBody* b : order) {
            if (!b) continue;
            b->orderIndex = kept;
            order[kept++] = b;
        }
        order.resize(kept);
        gone = 0;
    }

    /// Every body carries in the full way at the next step or query (the layer table changed).
    void markAllChanged() {
        for (PhysicsBody* b : order)
            if (b) markChanged(*b, false);
    }

    static int layerOfFilter(const b2Filter& f) { return __builtin_ctz(f.categoryBits); }

    void countSolid(const Fixture& f, int delta) {
        if (f.trigger || f.filter.maskBits == 0) return;
        const int layer = layerOfFilter(f.filter);
        solid[layer] += delta;
        if (solid[layer] > 0)
            solidLayers |= 1u << layer;
        else
            solidLayers &= ~(1u << layer);
    }

    /// Whether a solid fixture of another body could meet one of this body's in a step.
    bool mayBePushed(const PhysicsBody& b) const {
        if ((b.solidMeets & solidLayers) == 0) return false;
        if (b.sole) {
            // Enabled and solid, since its body meets a solid layer at all.
            const std::uint32_t near = b.solidMeets & solidLayers;
            for (int layer = 0; layer < kMaxLayers; ++layer)
                if ((near >> layer) & 1u && solid[layer] > (layer == b.soleLayer ? 1 : 0))
                    return true;
            return false;
        }
        for (const Fixture* f : b.fixtures) {
            if (f->trigger || f->filter.maskBits == 0) continue;
            // Mostly no layer it meets holds anything solid (enemies keep apart).
            const std::uint32_t near = f->filter.maskBits & solidLayers;
            if (near == 0) continue;
            std::array<int, kMaxLayers> own{};
            for (const Fixture* g : b.fixtures)
                if (!g->trigger && g->filter.maskBits != 0) ++own[layerOfFilter(g->filter)];
            for (int layer = 0; layer < kMaxLayers; ++layer)
                if ((near >> layer) & 1u && solid[layer] > own[layer]) return true;
        }
        return false;
    }

    /// After a change of the body's fixtures or of what they hold.
    static void refreshFixtureSummary(PhysicsBody& b) {
        b.solidMeets = 0;
        for (const Fixture* f : b.fixtures)
            if (!f->trigger) b.solidMeets |= f->filter.maskBits;
        b.sole = b.fixtures.size() == 1;
        if (!b.sole) return;
        const Fixture& f = *b.fixtures.front();
        b.soleProxyId = f.proxyId;
        b.soleCircle = f.geometry.circle;
        b.soleExtent =
            f.geometry.circle ? Vec2{f.geometry.radius, f.geometry.radius} : f.geometry.half;
        b.soleCentre = f.geometry.centre;
        b.soleCentred = f.geometry.centre == Vec2{};
        b.soleLayer = static_cast<std::uint8_t>(layerOfFilter(f.filter));
    }

    void add(Collider& c) {
        if (fixtures.count(&c)) return;
        auto record = std::make_unique<Fixture>();
        Fixture& f = *record;
        f.collider = &c;
        f.box = dynamic_cast<const BoxCollider*>(&c);
        f.circle = dynamic_cast<const CircleCollider*>(&c);
        f.source = f.sourceNow(c.object().lossyScale());
        f.geometry = geometryOf(f.source, f.circle != nullptr);
        if (const char* why = insaneReason(c.object().position().xy(),
                                           zAngleRadians(c.object().rotation()), f.geometry))
            throw EngineError(std::string(why) + ": the collider is kept out of the physics world");
        PhysicsBody& body = bodyFor(c.object());
        f.body = &body;
        f.filter = filterFor(c);
        f.trigger = c.isTrigger();
        f.order = nextOrder++;

        b2PolygonShape polygon;
        b2CircleShape circle;
        b2Shape& shape = f.circle ? static_cast<b2Shape&>(circle) : polygon;
        writeShape(shape, f.geometry);
        b2FixtureDef def;
        def.shape = &shape;
        def.isSensor = f.trigger;
        def.filter = f.filter;
        def.density = 1;
        def.friction = 0;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        f.fixture = body.body->CreateFixture(&def);
        // Kept for the fixture's life: Box2D renews a proxy only when its body is switched off
        // and on, which the physics world never does.
        f.proxyId = ProxyFinder(world.GetContactManager().m_broadPhase, *f.fixture).found;

        body.fixtures.push_back(&f);
        refreshFixtureSummary(body);
        countSolid(f, 1);
        fixtures.emplace(&c, std::move(record));
    }

    void remove(Collider& c) {
        auto it = fixtures.find(&c);
        if (it == fixtures.end()) return;
        Fixture* f = it->second.get();
        PhysicsBody& body = *f->body;
        countSolid(*f, -1);
        body.body->DestroyFixture(f->fixture);
        body.fixtures.erase(std::find(body.fixtures.begin(), body.fixtures.end(), f));
        fixtures.erase(it);
        if (body.fixtures.empty())
            dropBody(body);
        else
            refreshFixtureSummary(body);
    }

    const Fixture* find(const Collider& c) const {
        auto it = fixtures.find(&c);
        return it == fixtures.end() ? nullptr : it->second.get();
    }

    /// Carries a collider's flags and shape into its fixture; true when the shape changed
    /// (its body then has to refresh its broad-phase boxes).
    bool carryIn(Fixture& f, Vec3 scale) {
        const Collider& c = *f.collider;
        countSolid(f, -1);
        b2Filter filter = filterFor(c);
        if (!sameFilter(filter, f.filter)) {
            f.fixture->SetFilterData(filter);
            f.filter = filter;
        }
        if (c.isTrigger() != f.trigger) {
            f.fixture->SetSensor(c.isTrigger());
            f.trigger = c.isTrigger();
        }
        countSolid(f, 1);
        ShapeSource source = f.sourceNow(scale);
        bool reshaped = !(source == f.source);
        if (reshaped) {
            // Rewritten in place: a new fixture would end and restart every contact it has.
            f.geometry = geometryOf(source, f.circle != nullptr);
            writeShape(*f.fixture->GetShape(), f.geometry);
            f.source = source;
        }
        return reshaped;
    }

    /// Carries the body's type (before a step only: queries keep it waiting), transform,
    /// shapes and flags into Box2D where they differ from what it holds. False when the body
    /// left the world instead (refuse()).
    bool carryIn(PhysicsBody& b, bool beforeStep) {
        if (beforeStep && b.typeStale) {
            b2BodyType type = rigidBodyOf(b) ? b2_dynamicBody : b2_staticBody;
            if (b.body->GetType() != type) b.body->SetType(type);
            b.typeStale = false;
        }
        if (!b.placementStale) return true;
        b.placementStale = false;
        if (b.onlyMoved) return carryInMove(b);
        const GameObject& o = *b.object;
        const Vec2 position = o.position().xy();
        const Quat rotation = o.rotation();
        const Vec3 scale = o.lossyScale();
        // Most carry-ins only move a body: its angle is worked out again only when it turned.
        const bool rotated = !(rotation == b.appliedRotation);
        const float angle = rotated ? zAngleRadians(rotation) : b.appliedAngle;
        for (const Fixture* f : b.fixtures)
            if (const char* why = insaneReason(
                    position, angle, geometryOf(f->sourceNow(scale), f->circle != nullptr)))
                return refuse(b, why);
        bool reshaped = false;
        for (Fixture* f : b.fixtures)
            reshaped |= carryIn(*f, scale);
        refreshFixtureSummary(b);
        if (reshaped && b.body->GetType() == b2_dynamicBody) b.body->ResetMassData();
        const bool turned = angle != b.appliedAngle;
        b.appliedRotation = rotation;
        b.appliedAngle = angle;
        if (turned) b.appliedRot.Set(angle);
        if (reshaped || turned) {
            setTransform(b, position);
        } else {
            place(b, position);
        }
        return true;
    }

    /// carryIn() of a body whose object only moved since its last carry-in: its rotation,
    /// scale, layer and colliders are what Box2D holds, so only the new position is checked
    /// and carried in.
    bool carryInMove(PhysicsBody& b) {
        const Vec2 position = b.movedToKnown ? b.movedTo : b.object->position().xy();
        if (b.sole) {
            const Vec2 centre = b.soleCentred ? Vec2{} : b.soleCentre;
            if (const char* why = physics_limits::problemWithMove(position, centre))
                return refuse(b, why);
        } else {
            for (const Fixture* f : b.fixtures)
                if (const char* why = physics_limits::problemWithMove(position, f->geometry.centre))
                    return refuse(b, why);
        }
        place(b, position);
        return true;
    }

    /// Puts the body at `position` where Box2D holds it elsewhere. A body ahead by its lead
    /// often stands exactly there already (the object walked on as far as the lead took the
    /// body). Box2D's SetTransform would then write back the same place, angle and mass centre
    /// and find the broad-phase box unmoved, most of its cost for nothing; it is left out, save
    /// for what it does besides: it has the next step look for new contacts before testing
    /// them (see owedPlacement).
    void place(PhysicsBody& b, Vec2 position) {
        if (b.ahead && placingChangesNothing(b, position)) {
            b.appliedPosition = position;
            b.ahead = false;
            if (!placedSinceStep) owedPlacement = &b;
            return;
        }
        if (!b.ahead && position == b.appliedPosition) return;
        setTransform(b, position);
    }

    /// Whether SetTransform(position, appliedAngle) would leave the body and Box2D's tree
    /// exactly as they are.
    bool placingChangesNothing(const PhysicsBody& b, Vec2 position) const {
        const b2Body& body = *b.body;
        const b2Transform& xf = body.GetTransform();
        if (xf.p.x != position.x || xf.p.y != position.y || body.GetAngle() != b.appliedAngle)
            return false;
        const b2Vec2 centre = b2Mul(xf, body.GetLocalCenter());
        const b2Vec2& held = body.GetWorldCenter();
        if (centre.x != held.x || centre.y != held.y) return false;
        const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
        if (b.sole)
            return b.soleProxyId != b2BroadPhase::e_nullProxy &&
                   !transformWouldRebox(broadPhase, body, soleGeometryOf(b), b.soleProxyId, xf);
        for (const Fixture* f : b.fixtures)
            if (f->proxyId == b2BroadPhase::e_nullProxy ||
                transformWouldRebox(broadPhase, *f->fixture, f->proxyId, xf))
                return false;
        return true;
    }

    static ShapeGeometry soleGeometryOf(const PhysicsBody& b) {
        ShapeGeometry s;
        s.circle = b.soleCircle;
        if (!b.soleCentred) s.centre = b.soleCentre;
        s.half = b.soleExtent;
        s.radius = b.soleExtent.x;
        return s;
    }

    void setTransform(PhysicsBody& b, Vec2 position) {
        b.body->SetTransform(toB2(position), b.appliedAngle);
        b.appliedPosition = position;
        b.ahead = false;
        placedSinceStep = true;
        owedPlacement = nullptr;
    }

    /// A step after carry-ins that left every placement out: one of them is made after all,
    /// so that the step looks for new contacts first, as it would have after any of them.
    void payOwedPlacement() {
        // Box2D's call alone: the body may be given its lead on the way already.
        if (owedPlacement)
            owedPlacement->body->SetTransform(toB2(owedPlacement->appliedPosition),
                                              owedPlacement->appliedAngle);
        owedPlacement = nullptr;
        placedSinceStep = false;
    }

    /// Game code moved, scaled or sped a body to where Box2D would assert: every collider of
    /// it leaves the world (until it is activated again), with one line for the log. Always
    /// false, for the carry-in that found it.
    bool refuse(PhysicsBody& b, const char* why) {
        refused.push_back(b.object->path() + ": " + why +
                          ": its colliders are taken out of the physics world");
        const std::vector<Fixture*> leaving = b.fixtures;
        for (Fixture* f : leaving)
            remove(*f->collider);
        return false;
    }

    /// Carries in the bodies told of a change, in creation order, so that Box2D sees the same
    /// calls in the same order on every run. A query leaves a pending type change for the
    /// step.
    void carryInChanged(bool beforeStep) {
        if (changed.empty()) return;
        // Many changed (every walking enemy since the last query or step): a walk over every
        // body in creation order costs less than putting the list in that order. A body that
        // refuse() takes out on the way is nulled in both lists.
        if (changed.size() * 4 >= order.size()) {
            for (PhysicsBody* b : order)
                if (b && b->queued) carryIn(*b, beforeStep);
        } else {
            std::erase(changed, nullptr);
            std::sort(
                changed.begin(), changed.end(),
                [](const PhysicsBody* a, const PhysicsBody* b) { return a->serial < b->serial; });
            for (std::size_t i = 0; i < changed.size(); ++i)
                changed[i]->queueIndex = static_cast<std::uint32_t>(i);
            for (std::size_t i = 0; i < changed.size(); ++i)
                if (changed[i]) carryIn(*changed[i], beforeStep);
        }
        std::size_t kept = 0;
        for (PhysicsBody* b : changed) {
            if (!b) continue;
            if (b->typeStale) {
                b->queueIndex = static_cast<std::uint32_t>(kept);
                changed[kept++] = b;
            } else {
                b->queued = false;
            }
        }
        changed.resize(kept);
    }

    /// Before a step: the changed bodies, then every moving body's velocity (they go in anyway).
    ///
    /// A body that game code placed (an enemy walks by its position) and that has no velocity
    /// of its own is handed its move since the last step as a lead velocity. Box2D then moves
    /// it on by as much during the step, which nobody sees: the carry-out leaves the object
    /// where game code put it, queries test the body at the object's place, and the next
    /// step's carry-in sets it back there (or where game code has put it since). The contacts
    /// of a step are found at the placed positions, as without the lead; what the lead buys is
    /// Box2D's own broad-phase margin along the motion, so the body's box leaves its margin,
    /// and is taken out of and put back into Box2D's tree, far less often.
    /// Only where nothing can push the body (no solid fixture meets its solid ones) and a
    /// step at rest would leave it exactly in place, so that a lead changes nothing but that
    /// margin.
    ///
    /// One walk over the bodies does it all, each body's carry-in and then its velocity: a
    /// velocity touches nothing of Box2D's that another body's carry-in reads, and one pass
    /// over ten thousand bodies costs far less in memory traffic than three.
    void carryInBeforeStep(float dt) {
        squeezeOrder();
        for (PhysicsBody* b : order) {
            if (!b) continue;
            if (b->ahead) markAhead(*b);
            if ((b->placementStale || b->typeStale) && !carryIn(*b, true)) continue;  // refused
            // Carried in: off the changed list, cleared below without a second walk.
            b->queued = false;
            if (b->body->GetType() != b2_dynamicBody) continue;
            // Up to date: behaviours added since the last step left the type stale, and the
            // carry-in just looked again.
            if (b->hasRigidBody) {
                if (!physics_limits::sane(b->velocity, physics_limits::kMaxSpeed)) {
                    refuse(*b, "its velocity is not finite or too large");
                    continue;
                }
                carryInVelocity(*b, b->velocity, dt);
            }
            if (!b->ahead) steppedFree.push_back(b);
        }
        // Every body told of a change was carried in on the way (a refused one is gone).
        changed.clear();
        payOwedPlacement();
    }

    /// A body ahead of its object goes back to the object's place before the step, as if the
    /// object had moved there.
    static void markAhead(PhysicsBody& b) {
        if (b.placementStale) return;
        // Untold since its last carry-in: the object stands where that left it.
        b.placementStale = true;
        b.onlyMoved = true;
        b.movedToKnown = true;
        b.movedTo = b.appliedPosition;
    }

    /// Whether a step at rest leaves the body's origin exactly where it is. Box2D steps the
    /// mass centre and works the origin out again from it, which can round it by a bit when
    /// the centre is off the origin (a box's is, by a hair); such a body gets no lead, so that
    /// the carry-out still sees the rounding and writes it back as it always did.
    static bool stepKeepsPlace(const b2Body& body) {
        const b2Transform& xf = body.GetTransform();
        const b2Vec2 centre = body.GetLocalCenter();
        const b2Vec2 origin = b2Mul(xf, centre) - b2Mul(xf.q, centre);
        return origin.x == xf.p.x && origin.y == xf.p.y;
    }

    void carryInVelocity(PhysicsBody& b, Vec2 velocity, float dt) {
        // A jump (a clone put back at the top) would fatten the margin past any use.
        constexpr float kLongestLead = 0.5f;
        const Vec2 moved = b.appliedPosition - b.steppedPosition;
        b.steppedPosition = b.appliedPosition;
        // Set for the step: the carry-in before it placed the body, which left nothing ahead.
        b.ahead = leads && velocity == Vec2{} && moved != Vec2{} &&
                  std::abs(moved.x) <= kLongestLead && std::abs(moved.y) <= kLongestLead &&
                  stepKeepsPlace(*b.body) && !mayBePushed(b);
        // A led body's velocity stays nought, which the carry-out writes as +0, as Box2D would.
        if (b.ahead && (std::signbit(velocity.x) || std::signbit(velocity.y)))
            zeroedAfterStep.push_back(&b);
        b.body->SetLinearVelocity(toB2(b.ahead ? moved * (1 / dt) : velocity));
    }

    /// Writes the bodies the step moved by their own velocity back to their objects. A led
    /// body stays where the step would have left it without the lead: where it was, at rest;
    /// its record alone says where it goes back to. Their RigidBody is as the step's carry-in
    /// found it: no behaviour comes or goes during a step.
    void carryOut() {
        for (PhysicsBody* b : zeroedAfterStep)
            writeBackVelocity(*b, {});
        zeroedAfterStep.clear();
        for (PhysicsBody* b : steppedFree) {
            GameObject& o = *b->object;
            Vec2 moved = fromB2(b->body->GetPosition());
            if (moved != b->appliedPosition) {
                writingBack = b;
                o.setPosition({moved.x, moved.y, o.position().z});
                writingBack = nullptr;
                // Read back, so that a parent's rounding does not look like a move by game code.
                b->appliedPosition = o.position().xy();
            }
            if (b->hasRigidBody) writeBackVelocity(*b, fromB2(b->body->GetLinearVelocity()));
        }
        steppedFree.clear();
    }

    /// Where the game has a fixture's body: a body ahead of its object is tested at the
    /// object's place (its broad-phase box, swept over the lead, holds that place too).
    static b2Transform transformOf(b2Fixture& f) {
        b2Body& body = *f.GetBody();
        const auto* object = reinterpret_cast<const GameObject*>(body.GetUserData().pointer);
        const PhysicsBody* b = object->body_;
        return b && b->ahead ? b2Transform(toB2(b->appliedPosition), b->appliedRot)
                             : body.GetTransform();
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
    impl_->markAllChanged();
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

void PhysicsWorld::setLeadsPlacedBodies(bool on) {
    impl_->leads = on;
}

void PhysicsWorld::bodyChanged(PhysicsBody& body, bool behavioursAdded) {
    impl_->markChanged(body, behavioursAdded);
}

void PhysicsWorld::bodyMoved(PhysicsBody& body, const Vec3* position) {
    impl_->markChanged(body, false, true, position);
}

void PhysicsWorld::velocitySet(const RigidBody& rb) {
    // A RigidBody the body has not seen yet is read when the step looks at the type again.
    PhysicsBody* b = rb.object().body_;
    if (b && b->rigidBody == &rb) b->velocity = rb.velocity();
}

std::vector<PhysicsWorld::Contact> PhysicsWorld::step(float dt) {
    impl_->carryInBeforeStep(dt);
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

namespace {

/// What a fixture's box tells of a circle query. The box holds the fixture's shape (skin
/// included) wherever the queries test it, so a box wholly outside the circle cannot touch it
/// and a box wholly inside must; both answers keep a margin far beyond any rounding, and a
/// close call is left to the exact test.
enum class BoxVerdict { Apart, Inside, Close };

BoxVerdict judgeBox(const b2AABB& box, Vec2 centre, float radius) {
    const float slack = 1e-3f * (1 + std::abs(centre.x) + std::abs(centre.y) + radius);
    const float nearX = std::max({box.lowerBound.x - centre.x, 0.0f, centre.x - box.upperBound.x});
    const float nearY = std::max({box.lowerBound.y - centre.y, 0.0f, centre.y - box.upperBound.y});
    const float outer = radius + slack;
    if (nearX * nearX + nearY * nearY > outer * outer) return BoxVerdict::Apart;
    const float farX =
        std::max(std::abs(box.lowerBound.x - centre.x), std::abs(box.upperBound.x - centre.x));
    const float farY =
        std::max(std::abs(box.lowerBound.y - centre.y), std::abs(box.upperBound.y - centre.y));
    const float inner = radius - slack;
    if (inner > 0 && farX * farX + farY * farY < inner * inner) return BoxVerdict::Inside;
    return BoxVerdict::Close;
}

/// The parts of a fixture's shape, each with a box of its own: one but for chains.
int childrenOf(const b2Fixture& f) {
    const b2Shape::Type type = f.GetType();
    return type == b2Shape::e_circle || type == b2Shape::e_polygon ? 1
                                                                   : f.GetShape()->GetChildCount();
}

/// A circle query's shape and where it is.
struct QueryCircle {
    Vec2 centre;
    float radius;
    b2CircleShape shape;
    b2Transform xf;

    QueryCircle(Vec2 centre, float radius)
        : centre(centre), radius(radius), xf(toB2(centre), b2Rot(0)) {
        shape.m_radius = radius;
    }

    /// Box2D's own test, with the fixture at `fixtureXf` (where the queries test it).
    bool touches(const b2Fixture& f, const b2Transform& fixtureXf) const {
        const b2Shape* other = f.GetShape();
        for (int child = 0; child < childrenOf(f); ++child)
            if (b2TestOverlap(&shape, 0, other, child, xf, fixtureXf)) return true;
        return false;
    }
    /// The same answer, from the fixture's boxes where they tell it.
    bool touchesJudged(const b2Fixture& f, const b2Transform& fixtureXf) const {
        bool close = false;
        for (int child = 0; child < childrenOf(f); ++child) {
            const BoxVerdict verdict = judgeBox(f.GetAABB(child), centre, radius);
            if (verdict == BoxVerdict::Inside) return true;
            close |= verdict == BoxVerdict::Close;
        }
        return close && touches(f, fixtureXf);
    }
};

/// Of `hits` in their order, the object nearest `centre`; of equal distances the first.
GameObject* nearestOf(const std::vector<Collider*>& hits, Vec2 centre) {
    float best = std::numeric_limits<float>::infinity();
    GameObject* chosen = nullptr;
    for (Collider* hit : hits) {
        const float d = (hit->object().position().xy() - centre).length();
        if (d < best) {
            chosen = &hit->object();
            best = d;
        }
    }
    return chosen;
}

// Up to this many bodies a walk over all of them answers a circle question in less time
// than Box2D's tree, whose traversal costs more than the few bodies of a battle.
constexpr std::size_t kWalkedBodies = 128;

}  // namespace

std::vector<Collider*> PhysicsWorld::overlapCircle(Vec2 centre, float radius,
                                                   LayerMask mask) const {
    impl_->carryInChanged(false);
    // A query box beyond the bounds would overflow inside Box2D's tree: nothing is out there.
    if (!physics_limits::sane(centre) || !physics_limits::sane(radius)) return {};
    radius = std::max(radius, 0.0f);
    const QueryCircle circle(centre, radius);
    std::vector<Collider*> hits;
    for (b2Fixture* f : impl_->inBox({centre.x - radius, centre.y - radius},
                                     {centre.x + radius, centre.y + radius})) {
        Collider* c = colliderOf(f);
        if (!c->enabled() || !mask.contains(layerOf(*c))) continue;
        if (std::find(hits.begin(), hits.end(), c) != hits.end()) continue;
        if (circle.touches(*f, Impl::transformOf(*f))) hits.push_back(c);
    }
    return hits;
}

template <class Visit>
bool PhysicsWorld::walkCircle(Vec2 centre, float radius, LayerMask mask, Visit visit) const {
    impl_->carryInChanged(false);
    if (impl_->order.size() > kWalkedBodies) return false;
    if (!physics_limits::sane(centre) || !physics_limits::sane(radius)) return true;
    radius = std::max(radius, 0.0f);
    const QueryCircle circle(centre, radius);
    for (const PhysicsBody* b : impl_->order) {
        // A body's colliders all sit on its object, so they share its layer.
        if (!b || b->fixtures.empty() || !mask.contains(layerOf(*b->fixtures.front()->collider)))
            continue;
        for (const Fixture* f : b->fixtures) {
            Collider& c = *f->collider;
            if (!c.enabled()) continue;
            if (circle.touchesJudged(*f->fixture, Impl::transformOf(*f->fixture)) && !visit(c))
                return true;
        }
    }
    return true;
}

GameObject* PhysicsWorld::nearestInCircle(Vec2 centre, float radius, LayerMask mask) const {
    float best = std::numeric_limits<float>::infinity();
    GameObject* chosen = nullptr;
    bool tied = false;
    const bool walked = walkCircle(centre, radius, mask, [&](Collider& c) {
        const float d = (c.object().position().xy() - centre).length();
        if (d < best) {
            chosen = &c.object();
            best = d;
            tied = false;
        } else if (chosen && d == best && &c.object() != chosen) {
            tied = true;
        }
        return true;
    });
    // Only Box2D's order tells which of two equally near objects comes first.
    if (!walked || tied) return nearestOf(overlapCircle(centre, radius, mask), centre);
    return chosen;
}

bool PhysicsWorld::anyInCircle(Vec2 centre, float radius, LayerMask mask) const {
    bool found = false;
    const bool walked = walkCircle(centre, radius, mask, [&](Collider&) {
        found = true;
        return false;
    });
    return walked ? found : !overlapCircle(centre, radius, mask).empty();
}

std::vector<Collider*> PhysicsWorld::collidersAt(Vec2 point) const {
    impl_->carryInChanged(false);
    if (!physics_limits::sane(point)) return {};
    std::vector<std::pair<std::uint64_t, Collider*>> hits;
    Vec2 slop{kPointSlop, kPointSlop};
    for (b2Fixture* f : impl_->inBox(point - slop, point + slop)) {
        Collider* c = colliderOf(f);
        if (c->enabled() && f->GetShape()->TestPoint(Impl::transformOf(*f), toB2(point)))
            hits.emplace_back(impl_->find(*c)->order, c);
    }
    std::sort(hits.begin(), hits.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Collider*> colliders;
    colliders.reserve(hits.size());
    for (const auto& hit : hits)
        colliders.push_back(hit.second);
    return colliders;
}

std::size_t PhysicsWorld::bodyCount() const {
    return static_cast<std::size_t>(impl_->world.GetBodyCount());
}

}  // namespace engine
