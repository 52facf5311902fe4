// One draw order for the eye and the finger: what the front end draws on top is what a press
// meets. Each case below is a scene where the drawing and the pointer used to disagree.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Scene;

/// Counts the presses its object gets.
class Presses : public engine::Component {
    ENGINE_COMPONENT(Presses)
  public:
    int downs = 0;
    void onPointerDown() override { ++downs; }
};

/// A pressable box at the world origin (the screen centre), drawing one sprite of `sortOrder`
/// unless that is negative.
GameObject& pressable(Scene& s, const std::string& name, int sortOrder,
                      GameObject* parent = nullptr) {
    GameObject& o = s.create(name, parent);
    o.add<engine::BoxCollider>().setTrigger(true);
    o.add<Presses>();
    if (sortOrder >= 0) o.add<engine::Sprite>().sortOrder = sortOrder;
    return o;
}

/// A screen canvas holding one button over the screen centre.
GameObject& canvasWithButton(Scene& s, const std::string& name, GameObject* parent = nullptr) {
    GameObject& canvas = s.create(name, parent);
    canvas.add<engine::Canvas>();
    GameObject& button = s.create("Button", &canvas);
    button.setLocalPosition({540, 960, 0});
    button.add<engine::UiRect>().size = {300, 300};
    button.add<engine::Button>();
    return canvas;
}

/// The names of the objects that got a press, in scene order.
std::vector<std::string> pressed(const Scene& s) {
    std::vector<std::string> names;
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        if (const auto* presses = o.get<Presses>(); presses && presses->downs > 0)
            names.push_back(o.name());
        for (const auto& child : o.children())
            visit(*child);
    };
    for (const auto& root : s.roots())
        visit(*root);
    return names;
}

struct TopCase {
    const char* label;
    /// Builds the scene (a camera is there already).
    std::function<void(Scene&)> build;
    /// Changes after the start (objects made or turned off during play).
    std::function<void(Scene&)> play;
    /// The object the press must go to: the one drawn on top under the finger.
    const char* pressed;
};

const TopCase kTopCases[] = {
    {"ADisabledSpriteDrawsNothingSoItsObjectLiesBelow",
     [](Scene& s) {
         pressable(s, "Hidden", 5).require<engine::Sprite>().setEnabled(false);
         pressable(s, "Shown", 1);
     },
     {},
     "Shown"},
    {"EqualSortOrdersAreOnTopInSceneOrderNotInTheOrderBodiesCame",
     [](Scene& s) {
         s.create("Early");
         pressable(s, "Later", 2);
     },
     // Made during play under the first root: drawn before "Later", so below it.
     [](Scene& s) { pressable(s, "Child", 2, &s.require("Early")); }, "Later"},
    {"AnObjectIsAsHighAsItsTopmostPiece",
     [](Scene& s) {
         GameObject& tall = pressable(s, "Tall", 0);
         tall.add<engine::Sprite>().sortOrder = 7;
         pressable(s, "Middle", 3);
     },
     {},
     "Tall"},
    {"AParticleEffectIsDrawnToo",
     [](Scene& s) {
         pressable(s, "Sparks", -1).add<engine::ParticleEffect>().sortOrder = 4;
         pressable(s, "Plain", 3);
     },
     {},
     "Sparks"},
    {"ADisabledCanvasShowsNoButtonSoThePressReachesTheWorld",
     [](Scene& s) {
         pressable(s, "Tank", 0);
         canvasWithButton(s, "Hud").require<engine::Canvas>().setEnabled(false);
     },
     {},
     "Tank"},
    {"AScreenCanvasInsideAWorldCanvasIsPartOfTheWorldCanvas",
     [](Scene& s) {
         pressable(s, "Tank", 0);
         GameObject& bar = s.create("HealthBar");
         bar.add<engine::Canvas>().worldSpace = true;
         canvasWithButton(s, "Inner", &bar);
     },
     {},
     "Tank"},
};

class DrawOrderTop : public testing_support::WorldFixture,
                     public ::testing::WithParamInterface<TopCase> {};

TEST_P(DrawOrderTop, ThePressGoesToWhatIsDrawnOnTop) {
    const TopCase& c = GetParam();
    buildScene([&](Scene& s) {
        GameObject& camera = s.create("Main Camera");
        camera.setLocalPosition({0, 0, -10});
        camera.add<engine::Camera>().orthographicSize = 5;
        c.build(s);
    });
    if (c.play) c.play(scene());
    step();

    // The eye: the topmost piece of the field comes from the expected object, and no screen
    // canvas shows a button.
    const engine::DrawOrder& order = world->drawOrder();
    ASSERT_FALSE(order.field().empty());
    EXPECT_EQ(order.field().back().component->object().name(), c.pressed);
    EXPECT_EQ(order.topButtonAt({540, 960}), nullptr);

    // The finger.
    world->input().setPointer({540, 960});
    world->input().pointerPress();
    step();
    EXPECT_EQ(pressed(scene()), std::vector<std::string>{c.pressed});
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawOrderTop, ::testing::ValuesIn(kTopCases),
                         [](const auto& tested) { return std::string(tested.param.label); });

class DrawOrderTest : public testing_support::WorldFixture {};

TEST_F(DrawOrderTest, CanvasesStackBySortOrderThenSceneOrderAndTheTopButtonWins) {
    buildScene([](Scene& s) {
        canvasWithButton(s, "Front").require<engine::Canvas>().sortOrder = 2;
        canvasWithButton(s, "Back");
        canvasWithButton(s, "AlsoFront").require<engine::Canvas>().sortOrder = 2;
    });
    const engine::DrawOrder& order = world->drawOrder();
    std::vector<std::string> names;
    for (const auto& layer : order.screenCanvases())
        names.push_back(layer.canvas->object().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Front", "AlsoFront"}));
    ASSERT_NE(order.topButtonAt({540, 960}), nullptr);
    EXPECT_EQ(order.topButtonAt({540, 960})->object().path(), "AlsoFront/Button");
}

TEST_F(DrawOrderTest, ScreenCanvasesLieAboveWorldCanvasesWhateverTheirSortOrders) {
    // A health bar with a high sort order under a pause backdrop of the default one: the
    // backdrop covers the bar, and a press meets the backdrop's button, not the bar's.
    buildScene([](Scene& s) {
        GameObject& bar = canvasWithButton(s, "HealthBar");
        bar.require<engine::Canvas>().worldSpace = true;
        bar.require<engine::Canvas>().sortOrder = 10;
        canvasWithButton(s, "Pause");
    });
    const engine::DrawOrder& order = world->drawOrder();
    ASSERT_EQ(order.worldCanvases().size(), 1u);
    ASSERT_EQ(order.screenCanvases().size(), 1u);
    EXPECT_EQ(order.worldCanvases()[0].canvas->object().name(), "HealthBar");
    EXPECT_EQ(order.screenCanvases()[0].canvas->object().name(), "Pause");
    ASSERT_NE(order.topButtonAt({540, 960}), nullptr);
    EXPECT_EQ(order.topButtonAt({540, 960})->object().path(), "Pause/Button");

    scene().require("Pause").setActive(false);
    step();
    EXPECT_EQ(world->drawOrder().topButtonAt({540, 960}), nullptr);  // a world bar takes none
}

TEST_F(DrawOrderTest, TheOrderIsDecidedOncePerFrame) {
    buildScene([](Scene& s) { s.create("Ship").add<engine::Sprite>(); });
    EXPECT_EQ(world->drawOrder().field().size(), 1u);
    scene().require("Ship").add<engine::Sprite>();
    EXPECT_EQ(world->drawOrder().field().size(), 1u);  // the frame's list stands
    step();
    EXPECT_EQ(world->drawOrder().field().size(), 2u);
}

}  // namespace
