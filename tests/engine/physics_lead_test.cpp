// The physics world hands bodies that game code walks by their position a lead velocity
// (PhysicsWorld.cpp). The game must not be able to tell: the same contacts on the same ticks,
// every object in the same place, as when each body is only placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::BoxCollider;
using engine::CircleCollider;
using engine::Collider;
using engine::GameObject;
using engine::Scene;
using engine::Vec3;

constexpr int kWalkers = 1;
constexpr int kMarkers = 2;
constexpr int kShots = 3;
constexpr int kWalls = 4;
constexpr int kFrames = 600;

// Frame number (1/60 s frames hold one physics tick at most): "own | other".
using Heard = std::map<int, std::vector<std::string>>;

class HearContacts : public engine::Component {
    ENGINE_COMPONENT(HearContacts)
  public:
    Heard* heard = nullptr;
    const int* frame = nullptr;
    void onContactBegin(Collider& other) override {
        (*heard)[*frame].push_back(object().name() + " | " + other.object().name());
    }
};

/// Walks by its position every frame and, like a shooting enemy, becomes a trigger and stands
/// still at a marker.
class Walker : public engine::Component {
    ENGINE_COMPONENT(Walker)
  public:
    Vec3 velocity;
    void onFrame() override {
        object().setPosition(object().position() + velocity * world().time().frameTime());
    }
    void onContactBegin(Collider& other) override {
        if (other.object().layer() != kMarkers) return;
        object().require<Collider>().setTrigger(true);
        velocity = {};
    }
};

class PlacedBodiesLead : public testing_support::WorldFixture {
  protected:
    struct Outcome {
        Heard heard;
        std::vector<Vec3> places;
    };

    Outcome play(bool leads) {
        Outcome out;
        frame_ = 0;
        buildScene([&](Scene& s) { build(s, out.heard); });
        scene().physics().setLeadsPlacedBodies(leads);
        for (frame_ = 0; frame_ < kFrames; ++frame_)
            step();
        for (const auto& root : scene().roots())
            out.places.push_back(root->position());
        for (auto& [tick, contacts] : out.heard)
            std::sort(contacts.begin(), contacts.end());
        return out;
    }

    void hear(GameObject& o, Heard& heard) {
        auto& h = o.add<HearContacts>();
        h.heard = &heard;
        h.frame = &frame_;
    }

    void build(Scene& s, Heard& heard) {
        auto& physics = s.physics();
        physics.setLayersMeet(kWalkers, kWalkers, false);
        physics.setLayersMeet(kShots, kShots, false);
        physics.setLayersMeet(kShots, kMarkers, false);
        // Walls meet only walkers: the solid walkers that reach one are pushed, and a lead
        // must not change how.
        for (int layer : {0, kMarkers, kShots, kWalls})
            physics.setLayersMeet(kWalls, layer, false);
        for (int i = 0; i < 24; ++i) {
            GameObject& w = s.create("Walker" + std::to_string(i));
            w.setLayer(kWalkers);
            w.setLocalPosition({-6.0f + 0.5f * static_cast<float>(i), 4.0f + 0.13f * i, 0});
            w.setLocalRotation(engine::Quat::aroundZ(90));
            if (i % 3 == 0)
                w.add<BoxCollider>().setSize({0.4f, 0.3f});
            else
                w.add<CircleCollider>().setRadius(0.2f);
            w.add<engine::RigidBody>();
            w.add<Walker>().velocity = {0.1f * static_cast<float>(i % 5), -1.0f - 0.11f * i, 0};
            hear(w, heard);
        }
        for (int i = 0; i < 3; ++i) {
            GameObject& m = s.create("Marker" + std::to_string(i));
            m.setLayer(kMarkers);
            m.setLocalPosition({-4.0f + 4.0f * static_cast<float>(i), -1.0f - 1.5f * i, 0});
            auto& box = m.add<BoxCollider>();
            box.setSize({3, 0.1f});
            box.setTrigger(true);
            hear(m, heard);
        }
        for (int i = 0; i < 6; ++i) {
            GameObject& shot = s.create("Shot" + std::to_string(i));
            shot.setLayer(kShots);
            shot.setLocalPosition({-7.0f, -3.0f + 1.1f * i, 0});
            auto& c = shot.add<CircleCollider>();
            c.setRadius(0.05f);
            c.setTrigger(true);
            shot.add<engine::RigidBody>().setVelocity({3.0f + 0.5f * i, 0.2f * i});
            hear(shot, heard);
        }
        GameObject& wall = s.create("Wall");
        wall.setLayer(kWalls);
        wall.setLocalPosition({-6.5f, -3, 0});             // under Walker0, which no marker stops
        wall.setLocalRotation(engine::Quat::aroundZ(30));  // so that it pushes Walker0 aside
        wall.add<BoxCollider>().setSize({1.6f, 0.5f});
        hear(wall, heard);
    }

    int frame_ = 0;
};

TEST_F(PlacedBodiesLead, ContactsBeginOnTheSameTicksAndEveryObjectEndsInTheSamePlace) {
    const Outcome placed = play(false);
    const Outcome led = play(true);
    ASSERT_GT(placed.heard.size(), 10u);
    EXPECT_EQ(led.heard, placed.heard);
    ASSERT_EQ(led.places.size(), placed.places.size());
    for (std::size_t i = 0; i < led.places.size(); ++i)
        EXPECT_EQ(led.places[i], placed.places[i]) << scene().roots()[i]->name();
}

}  // namespace
