// Loading scene files: values, references, templates, instances with overrides, includes, and
// cloning what was loaded.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "tests/engine/scene_support.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using scene_tests::Probe;
using scene_tests::SceneFileTest;

// Short forms checked here: a position of two numbers leaves z at 0, a single rotation turns about
// z, a single scale fills the three axes, and a scale of two numbers leaves z at 1.
TEST_F(SceneFileTest, ObjectsTakeTheirPropertiesAndTheTreeItsOrder) {
    load(R"json({
      // comments are allowed
      "layers": ["Default", "Enemy"],
      "objects": [
        { "name": "Ship", "tag": "playerbase", "layer": "Enemy", "position": [1, 2],
          "rotation": 90, "scale": 2, /* uniform */
          "children": [ { "name": "Gun", "position": [0, 1, -1], "scale": [1, 3] },
                        { "name": "Shield", "active": false, "rotation": [0, 0, 45] } ] },
        { "name": "Sea" }
      ]
    })json");

    // Just the top objects are roots, in file order; Gun and Shield are reached by a path through
    // their parent. The ASSERT guards the indexing that follows.
    ASSERT_EQ(scene().roots().size(), 2u);
    EXPECT_EQ(scene().roots()[0]->name(), "Ship");
    EXPECT_EQ(scene().roots()[1]->name(), "Sea");
    auto& ship = object("Ship");
    EXPECT_EQ(ship.tag, "playerbase");
    // The layer is compared through its name, so the test does not fix the number a layer gets.
    EXPECT_EQ(ship.layer(), scene().physics().layerIndex("Enemy"));
    EXPECT_EQ(ship.localPosition(), (Vec3{1, 2, 0}));
    EXPECT_NEAR(ship.eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(ship.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(object("Ship/Gun").localScale(), (Vec3{1, 3, 1}));
    EXPECT_EQ(object("Ship/Gun").localPosition(), (Vec3{0, 1, -1}));
    EXPECT_FALSE(object("Ship/Shield").activeSelf());
    EXPECT_NEAR(object("Ship/Shield").localEulerAngles().z, 45, 1e-3);
    EXPECT_TRUE(object("Sea").activeInScene());
}

TEST_F(SceneFileTest, FieldsNotWrittenKeepTheirStartValues) {
    load(
        R"json({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "speed": 4 } ] } ] })json");
    // Apart from speed, the values expected here are the start values of Probe itself and change
    // with that type. AReloadBuildsTheSceneAgainFromItsText relies on the same count of 7.
    const Probe& p = probe("A");
    EXPECT_FLOAT_EQ(p.speed, 4);
    EXPECT_EQ(p.count, 7);
    EXPECT_EQ(p.label, "start");
    EXPECT_EQ(p.point, (Vec3{1, 2, 3}));
    EXPECT_EQ(p.counts, (std::vector<int>{1, 2}));
}

TEST_F(SceneFileTest, EveryValueKindReads) {
    load(R"json({
      "layers": ["Enemy", "EnemyRocket"],
      "objects": [ { "name": "A", "components": [ {
        "type": "Probe", "count": -3, "speed": 2, "flag": true, "label": "Волна",
        "tint": "#EBDA83", "size": [0.5, 4], "point": [7, 8], "mask": ["Enemy", "EnemyRocket"],
        "counts": [], "delays": [0.5, 1]
      } ] } ]
    })json");
    const Probe& p = probe("A");
    EXPECT_EQ(p.count, -3);
    EXPECT_FLOAT_EQ(p.speed, 2);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.label, "Волна");
    EXPECT_EQ(p.tint, Color::fromBytes(0xEB, 0xDA, 0x83));
    EXPECT_EQ(p.size, (Vec2{0.5f, 4}));
    // A written vector replaces the whole value: z becomes 0 and does not keep the 3 it starts
    // with.
    EXPECT_EQ(p.point, (Vec3{7, 8, 0}));
    const auto& physics = scene().physics();
    // The mask has one bit per layer. Default comes first although this file does not list it, so
    // Enemy is 1, EnemyRocket is 2, and the mask is 2 | 4 = 6.
    EXPECT_EQ(p.mask.bits,
              (1u << physics.layerIndex("Enemy")) | (1u << physics.layerIndex("EnemyRocket")));
    // An empty list is a written value: it clears the start value {1, 2}, whereas leaving the
    // field out keeps it.
    EXPECT_TRUE(p.counts.empty());
    EXPECT_EQ(p.delays, (std::vector<float>{0.5f, 1}));
}

TEST_F(SceneFileTest, ColoursReadInEachWrittenForm) {
    // Hex digits may be in either case. A colour with no fourth part gets alpha 1, both as hex and
    // as a list; the 80 that ends the first one is 128 of 255.
    const std::pair<const char*, Color> cases[] = {
        {R"("#FF000080")", Color::fromBytes(255, 0, 0, 128)},
        {R"("#00ff00")", Color{0, 1, 0, 1}},
        {"[0.25, 0.5, 1, 0.75]", Color{0.25f, 0.5f, 1, 0.75f}},
        {"[0, 0, 0]", Color{0, 0, 0, 1}},
    };
    for (const auto& [written, expected] : cases) {
        // Each pass loads over the scene of the pass before, so the probe has to be looked up
        // again after it.
        load(std::string(
                 R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "tint": )") +
             written + "} ] } ] }");
        EXPECT_EQ(probe("A").tint, expected) << written;
    }
}

TEST_F(SceneFileTest, LayersStartWithDefaultAndPairsApartDoNotMeet) {
    // A pair works both ways: it is written as Projectile, Enemy and checked as Enemy, Projectile.
    // A layer can also be kept apart from itself, as Enemy is here; Projectile is not, so two of
    // them still meet.
    load(R"json({ "layers": ["Enemy", "Projectile"],
                  "layerPairsApart": [["Enemy", "Enemy"], ["Projectile", "Enemy"]], "objects": [] })json");
    const auto& physics = scene().physics();
    EXPECT_EQ(physics.layerNames(), (std::vector<std::string>{"Default", "Enemy", "Projectile"}));
    const int enemy = physics.layerIndex("Enemy"), projectile = physics.layerIndex("Projectile");
    EXPECT_FALSE(physics.layersMeet(enemy, enemy));
    EXPECT_FALSE(physics.layersMeet(enemy, projectile));
    EXPECT_TRUE(physics.layersMeet(projectile, projectile));
}

TEST_F(SceneFileTest, ReferencesResolveByPathRelativeAndToTemplates) {
    // A plain path starts at the top of the scene, one with dots starts at the object that holds
    // the component, and @ starts at a template. So ./Inner/Text on Spawner is Spawner/Inner/Text,
    // and ../.. on Spawner/Inner/Back goes up to Inner and then to Spawner.
    load(R"json({
      "templates": [ { "name": "Coin", "children": [ { "name": "Glow" } ] } ],
      "objects": [
        { "name": "Canvas", "children": [
            { "name": "Target" },
            { "name": "Victory", "active": false, "children": [
                { "name": "Label", "components": [ { "type": "Text" } ] } ] } ] },
        { "name": "Spawner", "components": [ {
            "type": "Probe", "target": "Canvas/Target", "prefabs": ["@Coin", null, "@Coin/Glow", "."],
            "labels": ["Canvas/Victory/Label", "./Inner/Text"] } ],
          "children": [ { "name": "Inner", "children": [
              { "name": "Text", "components": [ { "type": "Text" } ] },
              { "name": "Back", "components": [ { "type": "Probe", "target": "../..", "slider": null } ] } ] } ] }
      ]
    })json");
    const Probe& p = probe("Spawner");
    EXPECT_EQ(p.target.tryGet(), &object("Canvas/Target"));
    // The null counts as an item: it gives a handle that is not valid and keeps the later ones at
    // their index.
    ASSERT_EQ(p.prefabs.size(), 4u);
    // The handle leads to the template itself, not to a copy, so game code can clone from it.
    EXPECT_EQ(p.prefabs[0].tryGet(), scene().templates()[0].get());
    EXPECT_FALSE(p.prefabs[1].valid());
    EXPECT_EQ(p.prefabs[2].tryGet(), scene().templates()[0]->child("Glow"));
    EXPECT_EQ(p.prefabs[3].tryGet(), &object("Spawner"));
    ASSERT_EQ(p.labels.size(), 2u);
    // An inactive object is a fine target (the victory screen starts hidden).
    EXPECT_EQ(p.labels[0].tryGet(), object("Canvas/Victory/Label").get<engine::Text>());
    EXPECT_EQ(p.labels[1].tryGet(), object("Spawner/Inner/Text").get<engine::Text>());
    EXPECT_EQ(probe("Spawner/Inner/Back").target.tryGet(), &object("Spawner"));
    EXPECT_FALSE(probe("Spawner/Inner/Back").slider.valid());
}

TEST_F(SceneFileTest, ABehaviourReferenceTakesTheFirstComponentTheHandleAccepts) {
    load(R"json({ "objects": [ { "name": "Enemy", "components": [
        { "type": "Sprite" }, { "type": "CircleCollider" }, { "type": "BoxCollider" },
        { "type": "Probe", "hitbox": "." } ] } ] })json");
    // Order in the file decides: Sprite comes first but is not what hitbox takes, and
    // CircleCollider stands ahead of BoxCollider. Swapping the two colliders would change the
    // result.
    EXPECT_EQ(probe("Enemy").hitbox.tryGet(), object("Enemy").get<engine::CircleCollider>());
}

TEST_F(SceneFileTest, AReferenceMayPointAtALaterObject) {
    // Last stands below First, so resolving its path has to wait until the objects are built. The
    // path names an object, and the type of the handle picks the component on it: the Slider here,
    // the Image for fill.
    load(R"json({ "objects": [
        { "name": "First", "components": [ { "type": "Probe", "slider": "Last" } ] },
        { "name": "Last", "components": [ { "type": "Slider", "fill": "./Fill" } ],
          "children": [ { "name": "Fill", "components": [ { "type": "Image" } ] } ] } ] })json");
    EXPECT_EQ(probe("First").slider.tryGet(), object("Last").get<engine::Slider>());
    EXPECT_EQ(object("Last").get<engine::Slider>()->fill.tryGet(),
              object("Last/Fill").get<engine::Image>());
}

TEST_F(SceneFileTest, InstancesShareATemplateAndStateOnlyTheirOwnValues) {
    // Overrides lead from a path inside the instance to a component and then to its fields;
    // properties of the object, such as tag, sit beside the components. The path may start with ./
    // or do without it.
    load(R"json({
      "include": ["templates_basic.json"],
      "objects": [
        { "instance": "@Setup", "name": "Battle1" },
        { "instance": "@Setup", "name": "Battle2", "active": true, "position": [0, 3],
          "overrides": {
            "Spawner": { "Probe": { "count": 5, "prefabs": ["@Bullet", "@Bullet"] } },
            "./Hud": { "Text": { "text": "Wave 2" }, "tag": "hud" }
          } }
      ]
    })json");
    // Battle1 states nothing but its name, so its inactive state, the count of 3 and the text Wave
    // 1 come from the included file and change with it.
    EXPECT_FALSE(object("Battle1").activeSelf());
    EXPECT_TRUE(object("Battle2").activeSelf());
    EXPECT_EQ(object("Battle2").localPosition(), (Vec3{0, 3, 0}));
    EXPECT_EQ(probe("Battle1/Spawner").count, 3);
    EXPECT_EQ(probe("Battle2/Spawner").count, 5);
    EXPECT_EQ(probe("Battle2/Spawner").prefabs.size(), 2u);
    EXPECT_EQ(object("Battle1/Hud").get<engine::Text>()->text, "Wave 1");
    EXPECT_EQ(object("Battle2/Hud").get<engine::Text>()->text, "Wave 2");
    EXPECT_EQ(object("Battle2/Hud").tag, "hud");
    // Relative references in the template resolve inside each instance.
    EXPECT_EQ(probe("Battle1/Spawner").target.tryGet(), &object("Battle1/Hud"));
    EXPECT_EQ(probe("Battle2/Spawner").target.tryGet(), &object("Battle2/Hud"));
}

TEST_F(SceneFileTest, AnOuterInstanceOverridesWhatItsTemplateOverrides) {
    load(R"json({
      "include": ["templates_nested.json"],
      "objects": [
        { "instance": "@BossSetup", "name": "Boss" },
        { "instance": "@BossSetup", "name": "Boss2",
          "overrides": { "Spawner": { "Probe": { "count": 11 } } } }
      ]
    })json");
    // Overrides merge field by field, and the outermost wins: Boss2 gets 11 in place of 9 but
    // still has the label boss, which its own override does not mention.
    EXPECT_EQ(probe("Boss/Spawner").count, 9);
    EXPECT_EQ(probe("Boss/Spawner").label, "boss");
    EXPECT_EQ(probe("Boss2/Spawner").count, 11);
    EXPECT_EQ(probe("Boss2/Spawner").label, "boss");
    // The scene file's layers come first, then each include's in the order files are read.
    EXPECT_EQ(scene().physics().layerNames(),
              (std::vector<std::string>{"Default", "Boss", "Enemy"}));
}

TEST_F(SceneFileTest, InstancesInsideTemplatesAreTemplatePartsUntilCloned) {
    // The target is relative to Spawner: the first .. is Wave, the name given to the instance, and
    // the second is Level, whose child is Flag. An override can thus point at something outside
    // the instance it belongs to.
    load(R"json({
      "include": ["templates_basic.json"],
      "templates": [ { "name": "Level", "children": [ { "instance": "@Setup", "name": "Wave",
          "overrides": { "Spawner": { "Probe": { "target": "../../Flag" } } } },
          { "name": "Flag" } ] } ],
      "objects": []
    })json");
    // The objects list is empty, so Level exists as a template alone and is looked up there rather
    // than by a scene path.
    engine::GameObject* level = scene().findTemplate("Level");
    ASSERT_NE(level, nullptr);
    engine::GameObject* spawner = level->child("Wave/Spawner");
    ASSERT_NE(spawner, nullptr);
    EXPECT_TRUE(spawner->isTemplate());
    EXPECT_EQ(spawner->require<Probe>().target.tryGet(), level->child("Flag"));
}

TEST_F(SceneFileTest, AClonedTemplatePointsAtItsOwnParts) {
    load(R"json({ "include": ["templates_basic.json"],
                  "objects": [ { "name": "Gun", "components": [ { "type": "Probe", "prefabs": ["@Bullet"] } ] } ] })json");
    engine::GameObject& bullet = probe("Gun").prefabs.at(0).get();
    engine::GameObject& shot = scene().clone(bullet, Vec3{1, 1, 0}, engine::Quat::identity());
    EXPECT_EQ(shot.name(), "Bullet(Clone)");
    EXPECT_FALSE(shot.isTemplate());
    const Probe& p = shot.require<Probe>();
    // Cloning has to redirect references that stay inside the copied tree. Without that the shot
    // would hold the Tip and the collider of the template, and changes made through them would
    // reach the template.
    EXPECT_EQ(p.target.tryGet(), shot.child("Tip"));
    EXPECT_EQ(p.hitbox.tryGet(), shot.get<engine::CircleCollider>());
    EXPECT_FLOAT_EQ(shot.get<engine::CircleCollider>()->radius(), 0.25f);
    EXPECT_EQ(shot.layer(), scene().physics().layerIndex("Enemy"));
}

TEST_F(SceneFileTest, AReloadBuildsTheSceneAgainFromItsText) {
    load(R"json({ "objects": [ { "name": "A", "components": [ { "type": "Probe" } ] } ] })json");
    // This change lives in the running object alone, so going back to 7 shows that the scene was
    // built anew. A step follows the request before the check, and the probe is looked up again
    // because the earlier one belonged to the earlier scene.
    probe("A").count = 100;
    world->requestReload();
    step();
    EXPECT_EQ(probe("A").count, 7);
}

TEST(SceneLoader, NamesAFileForEachSceneAndRefusesNamesThatClimb) {
    const engine::Registry registry;
    // The test works on path text alone, so the folder need not exist.
    const engine::SceneLoader loader(registry, "/game/assets");
    EXPECT_EQ(loader.pathForScene("main"), "/game/assets/scenes/main.json");
    EXPECT_THROW(loader.pathForScene("../secrets"), engine::SceneError);
    // This name does not climb, yet it is refused too: a scene name has to be a single file name
    // directly inside scenes.
    EXPECT_THROW(loader.pathForScene("a/b"), engine::SceneError);
}

}  // namespace
