// Scene values that parse and read as numbers but would break the run: placements Box2D cannot
// take (refused at load where the product is known, kept out of the physics world when game
// code makes them), particle counts that eat memory, texts and lists of no designer's size.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "tests/engine/scene_support.h"

namespace {

using scene_tests::SceneFileTest;

/// "t.json:1:COLUMN" of `marker` in a one-line ASCII `text`.
std::string at(const std::string& text, const std::string& marker) {
    // The offset from find counts from zero and columns count from one, so a marker at the very
    // start gives 1. The first match is used, so a marker must be long enough not to occur earlier
    // in the text. Bytes equal columns just for ASCII.
    return "t.json:1:" + std::to_string(text.find(marker) + 1);
}

// The marker is searched for in the text itself, so a row can be edited without counting columns
// by hand.
struct HostileCase {
    const char* what;
    std::string text;
    std::string marker;   // where the error points
    std::string message;  // after "t.json:L:C: "
};

// These two strings stand above kHostile because globals of one source file are initialised in
// order of definition, and the table joins them into its messages while it is being built.
const std::string kFar = "the world position is not finite or too far out";
const std::string kHuge =
    "its collider's size or offset times its world scale is not finite or too large";

// The numbers fit a float on their own (largest about 3.4e38) and go wrong as products or by
// distance: 3e38 times 10 is 3e39, and 1e34 times the larger scale axis 1e5 is 1e39. In the two
// parent and child rows the parent is already out of bounds, so the error names P and not C. A
// position of 2e6 is finite yet refused, even in a template that is not instanced, and its path
// then starts with @T.
const HostileCase kHostile[] = {
    {"box size times scale overflows",
     R"({ "objects": [ { "name": "A", "scale": 10, "components": [ { "type": "BoxCollider", "size": [3e38, 1] } ] } ] })",
     R"({ "name": "A")", "A: BoxCollider: " + kHuge},
    {"circle radius times scale overflows",
     R"({ "objects": [ { "name": "A", "scale": [1, 1e5], "components": [ { "type": "CircleCollider", "radius": 1e34 } ] } ] })",
     R"({ "name": "A")", "A: CircleCollider: " + kHuge},
    {"parent and child positions overflow",
     R"({ "objects": [ { "name": "P", "position": [3e38, 0], "children": [ { "name": "C", "position": [3e38, 0] } ] } ] })",
     R"({ "name": "P")", "P: position: " + kFar},
    {"parent scale times child position overflows",
     R"({ "objects": [ { "name": "P", "scale": 1e20, "children": [ { "name": "C", "position": [1e20, 0] } ] } ] })",
     R"({ "name": "P")", "P: scale: the world scale is not finite or too large"},
    {"a child placed far out inside a template",
     R"({ "templates": [ { "name": "T", "children": [ { "name": "C", "position": [2e6, 0] } ] } ] })",
     R"({ "name": "C")", "@T/C: position: " + kFar},
    {"particle burst",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "ParticleEffect", "burst": 2147483647 } ] } ] })",
     "2147483647", "A: ParticleEffect.burst: at most 10000"},
    {"particle rate",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "ParticleEffect", "rate": 3e38 } ] } ] })",
     "3e38", "A: ParticleEffect.rate: at most 100000"},
    {"a text of 60,000 characters",
     R"({ "objects": [ { "name": "A", "tag": ")" + std::string(60000, 'x') + R"(" } ] })", "\"xxx",
     "A: tag: a text longer than 2000 bytes"},
};

// googletest finds this by argument lookup when it prints a parameter, so it must stay in the
// namespace of HostileCase. Without it the struct would be shown as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.what;
}

class HostileValueTest : public SceneFileTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileValueTest, IsRefusedAtLoadWithWhereAndWhat) {
    const HostileCase& c = GetParam();
    // The whole message is compared, so the right wording at the wrong column fails too.
    EXPECT_EQ(errorOf(c.text), at(c.text, c.marker) + ": " + c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileValueTest, ::testing::ValuesIn(kHostile),
                         [](const auto& param) {
                             // googletest accepts just letters, digits and underscores in these
                             // names: "a text of 60,000 characters" becomes
                             // a_text_of_60_000_characters. Two descriptions that differ in
                             // punctuation alone would give the same name, which it rejects.
                             std::string name;
                             for (char ch : std::string(param.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// The limits are inclusive: burst 10000 and rate 100000 are the very numbers the refusals in
// kHostile name as the most. The box is 1e5 times scale 2, so 2e5 wide in the world.
TEST_F(SceneFileTest, PlacementsAtTheBoundsLoad) {
    EXPECT_EQ(errorOf(R"({ "objects": [ { "name": "A", "position": [1e6, -1e6], "scale": 2,
        "components": [ { "type": "BoxCollider", "size": [1e5, 1] },
                        { "type": "ParticleEffect", "burst": 10000, "rate": 100000 } ] } ] })"),
              "");
}

TEST_F(SceneFileTest, ListItemsAreCountedAcrossInstances) {
    // 2,000 items instanced 600 times: a small file that would read 1.2 million.
    std::string items;
    for (int i = 0; i < 2000; ++i)
        items += (i ? "," : "") + std::string("1");
    std::string objects;
    for (int i = 0; i < 600; ++i)
        objects += (i ? "," : "") + std::string(R"({ "instance": "@T", "name": "I)") +
                   std::to_string(i) + "\" }";
    // The written file holds some thousands of values, far below the limit on values in one file,
    // so it is the count over expanded instances that has to stop it.
    const std::string text =
        R"({ "templates": [ { "name": "T", "components": [ { "type": "Probe", "counts": [)" +
        items + "] } ] } ], \"objects\": [" + objects + "] }";
    const std::string message = errorOf(text);
    EXPECT_NE(message.find(": Probe.counts: the scene would read more than 1000000 list items "
                           "(instances expanded)"),
              std::string::npos)
        << message.substr(0, 200);
}

TEST_F(SceneFileTest, AFileOfMoreValuesThanAnySceneIsRefusedWhileParsing) {
    std::string text = R"({ "objects": [], "x": [)";
    // The ones alone are one more than the limit, so the outcome does not depend on whether the
    // lists and the object count as values too.
    for (int i = 0; i < 1000001; ++i)
        text += i ? ",1" : "1";
    text += "] }";
    const std::string message = errorOf(text);
    EXPECT_NE(message.find(": the file holds more than 1000000 values"), std::string::npos)
        << message.substr(0, 200);
}

TEST_F(SceneFileTest, ARefusedReloadLeavesTheRunningSceneAsItWas) {
    load(R"json({ "objects": [ { "name": "A" } ] })json");
    // Keeping the reference lets the test tell the same object from an equal one built again.
    engine::GameObject& running = object("A");
    // The tag must be a text, so the number 1 is well-formed JSON that fails as a scene.
    EXPECT_THROW(load(R"json({ "objects": [ { "name": "B", "tag": 1 } ] })json"),
                 engine::SceneError);
    ASSERT_TRUE(world->hasScene());
    EXPECT_EQ(&object("A"), &running);
    EXPECT_TRUE(running.activeInScene());
}

// --- at run time -------------------------------------------------------------------------------

constexpr float kInf = std::numeric_limits<float>::infinity();

struct RunTimeCase {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing. Each
    // makes one change to a body that is already being simulated.
    void (*spoil)(engine::GameObject& body);
};

const RunTimeCase kRunTime[] = {
    {"position_infinite",
     [](engine::GameObject& o) {
         o.setLocalPosition({kInf, 0, 0});
     }},
    {"position_nan",
     [](engine::GameObject& o) {
         // NaN compares false with every bound, so a check of the form "greater than the limit"
         // would let it pass.
         o.setLocalPosition({std::nanf(""), 0, 0});
     }},
    {"position_far",
     [](engine::GameObject& o) {
         // This one is finite, so a test for infinity or NaN alone would not catch it.
         o.setLocalPosition({0, 3e7f, 0});
     }},
    {"scale_overflows_the_box",
     [](engine::GameObject& o) {
         // The scale is finite by itself; the trouble comes when it is multiplied into the box.
         o.setLocalScale({1e38f, 1, 1});
     }},
    {"velocity_infinite",
     [](engine::GameObject& o) {
         o.require<engine::RigidBody>().setVelocity({kInf, 0});
     }},
    {"box_size_overflows",
     [](engine::GameObject& o) {
         o.require<engine::BoxCollider>().setSize({3e38f, 3e38f});
     }},
};

class RunTimeSpoil : public testing_support::WorldFixture,
                     public ::testing::WithParamInterface<RunTimeCase> {};

TEST_P(RunTimeSpoil, TakesTheBodyOutWithOneWarningAndTheRestPlaysOn) {
    engine::GameObject* body = nullptr;
    buildScene([&](engine::Scene& s) {
        body = &s.create("Body");
        body->add<engine::BoxCollider>();
        body->add<engine::RigidBody>().setVelocity({1, 0});
        engine::GameObject& other = s.create("Other");
        other.setLocalPosition({5, 0, 0});
        other.add<engine::CircleCollider>();
        other.add<engine::RigidBody>().setVelocity({0, 1});
    });
    step(2);
    // Both bodies must be in the physics world before one is spoiled, or the count of 1 below
    // would prove nothing.
    ASSERT_EQ(scene().physics().bodyCount(), 2u);
    GetParam().spoil(*body);
    // Many steps rather than one, so that a warning repeated on each step would show in the count.
    step(30);
    EXPECT_EQ(scene().physics().bodyCount(), 1u);
    int warnings = 0;
    // Both parts must be in the same line: the first names the object, the second the outcome. The
    // reason between them differs from case to case and is left open.
    for (const std::string& line : logLines())
        warnings +=
            line.find("Body: its") != std::string::npos &&
            line.find(": its colliders are taken out of the physics world") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // Other starts at y 0 with speed 1, so passing 0.4 takes more than 0.4 seconds of simulated
    // time.
    EXPECT_GT(scene().find("Other")->position().y, 0.4f) << "the other body still moves";
    // The mask has all its bits set, so the empty answer comes from the infinite centre and not
    // from layer filtering.
    EXPECT_TRUE(scene().physics().overlapCircle({kInf, 0}, 1, engine::LayerMask{~0u}).empty());
    EXPECT_TRUE(scene().physics().collidersAt({std::nanf(""), 0}).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RunTimeSpoil, ::testing::ValuesIn(kRunTime),
                         [](const auto& param) { return std::string(param.param.what); });

TEST_F(SceneFileTest, AColliderActivatedWhereBox2DCannotTakeItIsOneWarning) {
    load(R"json({ "objects": [ { "name": "A", "active": false,
        "components": [ { "type": "BoxCollider" } ] } ] })json");
    // The object was loaded inactive at an ordinary position, so the load succeeds. The position
    // goes bad before setActive, which makes activation the moment of the check, as onActivate in
    // the message shows.
    object("A").setLocalPosition({kInf, 0, 0});
    object("A").setActive(true);
    step(3);
    EXPECT_EQ(scene().physics().bodyCount(), 0u);
    EXPECT_TRUE(
        logContains("BoxCollider on A: onActivate: its world position is not finite or "
                    "lies too far out: the collider is kept out of the physics world"));
}

TEST_F(SceneFileTest, ParticlesStayBoundedWhateverGameCodeSets) {
    load(
        R"json({ "objects": [ { "name": "A", "components": [ { "type": "ParticleEffect" } ] } ] })json");
    auto& effect = object("A").require<engine::ParticleEffect>();
    // Writing the fields directly bypasses the limits the loader puts on them, so the effect has
    // to keep its own cap.
    effect.burst = 2147483647;
    effect.rate = 3e38f;
    // Long enough that no particle dies within the ten steps, so the final count can be expected
    // to equal the cap exactly.
    effect.lifetime = 100;
    effect.play();
    EXPECT_LE(effect.particles().size(), engine::ParticleEffect::kMaxParticles);
    step(10);
    EXPECT_EQ(effect.particles().size(), engine::ParticleEffect::kMaxParticles);
}

}  // namespace
