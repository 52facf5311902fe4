#pragma once
// The 2D physics of one scene, a thin adapter over Box2D (which no header includes).
// Box2D is never called inside its own callbacks: contacts are gathered during the step and
// handed out afterwards. Objects and colliders tell it of every change (transform, layer,
// flags, shape, behaviours added); steps and queries first carry in the bodies told of a
// change since the last carry-in, in creation order, so they see the scene as it is now.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class Collider;
class RigidBody;
struct PhysicsBody;

class PhysicsWorld {
  public:
    static constexpr int kMaxLayers = 16;
    /// Box2D's solver iterations per step.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    PhysicsWorld();
    ~PhysicsWorld();

    // --- layers (scene data names them) -------------------------------------------------
    /// Index of a named layer, or -1.
    int layerIndex(const std::string& name) const;
    /// At most kMaxLayers names; more throw EngineError.
    void setLayerNames(std::vector<std::string> names);
    const std::vector<std::string>& layerNames() const { return layerNames_; }
    /// Whether colliders on layers a and b meet at all (symmetric; all pairs meet by default).
    /// Takes effect before the next step; a layer outside 0..15 throws IndexOutOfRange.
    void setLayersMeet(int a, int b, bool meet);
    bool layersMeet(int a, int b) const;

    // --- bodies (called by colliders and objects) ------------------------------------------
    void add(Collider& c);
    void remove(Collider& c);
    /// The body may no longer match its object and colliders; it is carried in at the next
    /// step or query. `behavioursAdded`: its type is looked at again before the next step.
    void bodyChanged(PhysicsBody& body, bool behavioursAdded);
    /// As bodyChanged(), when only the body's world position may have moved since: its
    /// rotation, scale, layer and colliders are as last told. `position`: the object's new
    /// world position, where the caller has it at hand.
    void bodyMoved(PhysicsBody& body, const Vec3* position = nullptr);
    /// Called by RigidBody::setVelocity.
    void velocitySet(const RigidBody& rb);

    // --- stepping (called by the World) ---------------------------------------------------
    /// Whether a body that game code moves by its position is handed that move as a lead
    /// velocity, which spares Box2D most of its broad-phase work for it and changes nothing
    /// the game sees (PhysicsWorld.cpp says how). On by default; off only to compare with.
    void setLeadsPlacedBodies(bool on);
    struct Contact {
        Collider* a;
        Collider* b;
        ObjectRef objectA, objectB;
    };
    /// Carries transforms, flags and velocities into Box2D, steps `dt`, carries moving bodies
    /// back, and returns the contacts that began in this step and involve a trigger.
    std::vector<Contact> step(float dt);
    /// What the carry-ins since the last call took out of the world, one log line per body: a
    /// transform, shape or velocity that game code made non-finite or too large
    /// (engine/physics/PhysicsLimits.h). Such a collider is back only when activated again.
    std::vector<std::string> takeRefused();
    /// Whether the collider is still in the world and enabled (checked before dispatch).
    bool isLive(const Collider& c) const;

    // --- queries --------------------------------------------------------------------------
    /// Every enabled collider on a layer of `mask` overlapping the circle (x, y only;
    /// touching counts, and so does Box2D's 0.01 skin around boxes), each once, in Box2D's
    /// order.
    std::vector<Collider*> overlapCircle(Vec2 centre, float radius, LayerMask mask) const;
    /// Of the objects of the colliders overlapCircle() finds, the one whose position lies
    /// nearest `centre` (x, y); of equal distances the one whose collider it lists first.
    /// nullptr when it finds none.
    GameObject* nearestInCircle(Vec2 centre, float radius, LayerMask mask) const;
    /// Whether overlapCircle() finds anything.
    bool anyInCircle(Vec2 centre, float radius, LayerMask mask) const;
    /// The enabled colliders under a world point, in the order they were registered (which of
    /// them is on top is the draw order's to say: engine/render/DrawOrder.h).
    std::vector<Collider*> collidersAt(Vec2 point) const;
    std::size_t bodyCount() const;

  private:
    /// Calls `visit` with every collider overlapCircle() finds, in no set order, until it
    /// returns false; false without a call when the world holds too many bodies for a walk.
    template <class Visit>
    bool walkCircle(Vec2 centre, float radius, LayerMask mask, Visit visit) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::string> layerNames_;
    std::array<std::uint32_t, kMaxLayers> meets_{};
};

}  // namespace engine
