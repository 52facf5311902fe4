// Dragging an object between the slots "Slot1".."Slot4". The slots stand at z = 0.3, so a snap
// (slot z) and a return to the starting slot (z = 0) are told apart even on the same slot.
#include <gtest/gtest.h>

#include "battle/DragAndDrop.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "tests/support/WorldFixture.h"

namespace {

// Drives a draggable object through its first frame, a press, a move and a release, and checks
// where it rests. The tests first call build, then run one frame in which the object picks its
// slot, and only then touch the pointer. Pointer changes go into the world's shared input between
// frames, so a step has to follow before their effect can be read. Which slot the object starts on
// is not assumed: tests that need it read the position after that first frame.
constexpr float kDt = 1.0f / 32;
constexpr float kSlotZ = 0.3f;
const engine::Vec3 kSlots[] = {
    {-2, -3, kSlotZ}, {-0.3f, -3, kSlotZ}, {0.3f, -3, kSlotZ}, {2, -3, kSlotZ}};

class DragAndDrop : public testing_support::WorldFixture {
  public:
    /// Slots are made out of order: they are found by name.
    void build(int slotCount = 4) {
        buildScene([slotCount](engine::Scene& s) {
            engine::GameObject& camera = s.create("Main Camera");
            camera.setLocalPosition({0, 0, -10});
            camera.add<engine::Camera>();
            // Numbers run from 1 while kSlots runs from 0, hence i - 1. With slotCount 3 this
            // makes Slot3, Slot1 and Slot2 and skips Slot4.
            for (int i : {3, 1, 4, 2}) {
                if (i > slotCount) continue;
                s.create("Slot" + std::to_string(i)).setLocalPosition(kSlots[i - 1]);
            }
            engine::GameObject& tank = s.create("Tank");
            // This point is on no slot, so an object still found here was not placed by its first
            // frame.
            tank.setLocalPosition({7, 7, 7});
            tank.add<engine::BoxCollider>().setSize({0.5f, 0.5f});
            tank.add<battle::DragAndDrop>();
        });
    }
    engine::GameObject& tank() { return scene().require("Tank"); }
    engine::Camera& camera() { return scene().require("Main Camera").require<engine::Camera>(); }
    void pointAt(engine::Vec3 p) { world->input().setPointer(camera().worldToScreen(p)); }

    void press() {
        // The pointer must be over the object's small 0.5 by 0.5 box when the press is handled, so
        // it is aimed at the centre first.
        pointAt(tank().position());
        world->input().pointerPress();
        step(1, kDt);
    }
    /// Drags the object to `p`, places it exactly there, and releases.
    void dropAt(engine::Vec3 p) {
        press();
        pointAt(p);
        step(1, kDt);
        // Going through screen coordinates can leave a small rounding error. The cases at exactly
        // half a unit and midway between two slots need the exact x and y, while z stays as the
        // drag left it.
        tank().setPosition({p.x, p.y, tank().position().z});
        world->input().pointerRelease();
        step(1, kDt);
    }
};

TEST_F(DragAndDrop, StartsOnOneOfTheSlots) {
    build();
    step(1, kDt);
    const engine::Vec3 start = tank().position();
    EXPECT_TRUE(std::find(std::begin(kSlots), std::end(kSlots), start) != std::end(kSlots));
}

TEST_F(DragAndDrop, FollowsThePointerWhileHeldKeepingItsZ) {
    build();
    step(1, kDt);
    press();
    pointAt({1.25f, -0.75f, 0});
    step(1, kDt);
    EXPECT_NEAR(tank().position().x, 1.25f, 1e-3f);
    EXPECT_NEAR(tank().position().y, -0.75f, 1e-3f);
    EXPECT_FLOAT_EQ(tank().position().z, kSlotZ);
    world->input().pointerRelease();
    step(1, kDt);
    // The release may itself move the object, so the resting place is read after that frame and
    // not taken from the drag point.
    const engine::Vec3 dropped = tank().position();
    pointAt({-1, 1, 0});
    step(1, kDt);
    EXPECT_EQ(tank().position(), dropped) << "released: no longer follows";
}

struct DropCase {
    const char* name;
    engine::Vec3 at;
    int snapsTo;  ///< slot number, or 0 for back to the starting slot at z = 0
};

// Distances along x: 0.79 is 0.49 from Slot3 at 0.3 and snaps; 2.5 is exactly 0.5 from Slot4 at 2
// and does not; 0 is 0.3 from both Slot2 and Slot3, and Slot2 wins.
const DropCase kDrops[] = {
    {"JustInsideHalfAUnit", {0.79f, -3, 0}, 3},
    {"ExactlyHalfAUnitDoesNotSnap", {2.5f, -3, 0}, 0},
    {"NearTwoSlotsTakesTheLowerNumber", {0, -3, 0}, 2},
    {"FarFromEverySlot", {4, 5, 0}, 0},
};

class Drop : public DragAndDrop, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drop, SnapsOrReturns) {
    const DropCase& c = GetParam();
    build();
    step(1, kDt);
    const engine::Vec3 start = tank().position();
    dropAt(c.at);
    const engine::Vec3 expected =
        c.snapsTo ? kSlots[c.snapsTo - 1] : engine::Vec3{start.x, start.y, 0};
    EXPECT_EQ(tank().position(), expected);
}

INSTANTIATE_TEST_SUITE_P(Slots, Drop, ::testing::ValuesIn(kDrops),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DragAndDrop, AFarDropReturnsToTheStartingSlotEvenAfterASnapElsewhere) {
    build();
    step(1, kDt);
    const engine::Vec3 start = tank().position();
    // The target must differ from the starting slot, or a return to the last slot would look like
    // a return to the first.
    const engine::Vec3 other = start == kSlots[0] ? kSlots[3] : kSlots[0];
    dropAt(other);
    ASSERT_EQ(tank().position(), other);
    dropAt({4, 5, 0});
    EXPECT_EQ(tank().position(), (engine::Vec3{start.x, start.y, 0}));
}

// Three slots do exist here, yet the object is not put on one of them; the log names the slot that
// was not found.
TEST_F(DragAndDrop, AMissingSlotStopsTheFirstFrame) {
    build(3);
    step(1, kDt);
    EXPECT_EQ(tank().position(), (engine::Vec3{7, 7, 7}));
    EXPECT_TRUE(logContains("Slot4"));
}

}  // namespace
