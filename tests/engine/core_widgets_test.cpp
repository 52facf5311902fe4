// Widgets and particle effects as the game drives them from code.
#include <string>
#include <vector>

#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// GoogleTest constructs the fixture anew for each test, so listeners and slider values never leak
// from one case to the next. The object named Canvas gets no component here: these tests call the
// widgets directly instead of sending pointer input.
class WidgetTest : public WorldFixture {
  protected:
    WidgetTest() {
        buildScene([](engine::Scene& s) {
            auto& canvas = s.create("Canvas");
            s.create("Play", &canvas).add<engine::Button>();
            s.create("Bar", &canvas).add<engine::Slider>();
        });
    }
};

TEST_F(WidgetTest, AClickRunsTheListenersInOrderAndAFailureStopsOnlyItsOwn) {
    auto& button = scene().require("Canvas/Play").require<engine::Button>();
    std::vector<int> order;
    engine::ObjectRef empty;
    button.addListener([&] { order.push_back(1); });
    button.addListener([&] {
        order.push_back(2);
        // Using the empty reference throws, so 99 is never recorded. The button catches the
        // failure per listener, logs it with its own path and goes on to the third.
        empty->setActive(false);
        order.push_back(99);
    });
    button.addListener([&] { order.push_back(3); });
    button.click();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"Button on Canvas/Play: click: empty object reference"}));

    button.interactable = false;
    button.click();
    EXPECT_EQ(order.size(), 3u);
    // Made interactable again first, so that the unchanged count below can only come from the
    // removed listeners.
    button.interactable = true;
    button.removeAllListeners();
    button.click();
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(WidgetTest, AListenerThatReloadsTheSceneLetsTheClickFinishFirst) {
    auto& button = scene().require("Canvas/Play").require<engine::Button>();
    // A reference that can be asked whether its object still exists. The plain `button` reference
    // must not be used once the step below has replaced the scene.
    engine::ObjectRef play = button.object().ref();
    int after = 0;
    button.addListener([this] { world->requestReload(); });
    button.addListener([this] { world->loadScene("test"); });
    button.addListener([&] { ++after; });
    button.click();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(play.valid()) << "the reload waits for the end of the next frame";
    step(1);
    EXPECT_FALSE(play.valid());
    // The rebuilt scene has a new object under the old path, though the old reference stays
    // invalid.
    EXPECT_NE(scene().find("Canvas/Play"), nullptr);
}

TEST_F(WidgetTest, SliderKeepsItsValueInsideTheRange) {
    auto& slider = scene().require("Canvas/Bar").require<engine::Slider>();
    slider.setMaxValue(100);
    slider.setValue(150);
    EXPECT_EQ(slider.value(), 100);
    slider.setValue(-5);
    EXPECT_EQ(slider.value(), 0);
    // 80 is legal under the maximum of 100, then the maximum drops to 50 and takes the value with
    // it; 50 of 50 normalizes to 1.
    slider.setValue(80);
    slider.setMaxValue(50);
    EXPECT_EQ(slider.value(), 50) << "a lower maximum clamps the value at once";
    EXPECT_EQ(slider.normalizedValue(), 1);
}

TEST_F(WidgetTest, UiRectBoundsAreCentredAndScaled) {
    auto& o = scene().create("Panel", &scene().require("Canvas"));
    o.setLocalPosition({540, 960, 0});
    o.setLocalScale({2, 0.5f, 1});
    auto& rect = o.add<engine::UiRect>();
    rect.size = {100, 40};
    // The position is the centre and the scale applies to the size: half of 100 * 2 is 100, giving
    // x 440 to 640, and half of 40 * 0.5 is 10, giving y 950 to 970.
    engine::Aabb b = rect.bounds();
    EXPECT_EQ(b.min.x, 440);
    EXPECT_EQ(b.max.x, 640);
    EXPECT_EQ(b.min.y, 950);
    EXPECT_EQ(b.max.y, 970);
}

TEST_F(WidgetTest, CanvasScaleFitsTheReferenceIntoTheScreen) {
    world->setScreenSize({540, 960});
    EXPECT_EQ(world->canvasScale(), 0.5f);
    EXPECT_EQ(world->canvasToScreen({1080, 1920}), (engine::Vec2{540, 960}));
    // The smaller ratio wins: 600 / 1080 is about 0.56 but 960 / 1920 is 0.5. The canvas is then
    // 540 wide, and the spare 60 pixels split into 30 on each side. Back again, (300 - 30) / 0.5 =
    // 540.
    world->setScreenSize({600, 960});  // wider than 9:16: centred
    EXPECT_EQ(world->canvasToScreen({0, 0}), (engine::Vec2{30, 0}));
    EXPECT_EQ(world->screenToCanvas({300, 480}), (engine::Vec2{540, 960}));
}

TEST_F(WidgetTest, AParticleEffectEmitsAlongItsUpAxisAndLetsParticlesLiveOut) {
    auto& emitter = scene().create("Sparks");
    emitter.setLocalRotation(engine::Quat::aroundZ(-90));  // up points along +x
    auto& child = scene().create("Smoke", &emitter).add<engine::ParticleEffect>();
    auto& fx = emitter.add<engine::ParticleEffect>();
    fx.rate = 10;
    fx.burst = 3;
    // No spread, so the positions below can be predicted exactly.
    fx.spread = 0;
    fx.speed = 2;
    fx.lifetime = 0.5f;
    fx.looping = false;
    fx.duration = 0.3f;
    fx.play();
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_TRUE(child.isPlaying()) << "play includes the children";
    EXPECT_EQ(fx.particles().size(), 3u);
    // At 10 per second, 0.1 s adds one particle to the burst of 3, and the burst has moved 2 * 0.1
    // = 0.2 along x.
    step(1, 0.1f);
    EXPECT_EQ(fx.particles().size(), 4u);
    EXPECT_NEAR(fx.particles()[0].position.x, 0.2f, 1e-5);
    EXPECT_NEAR(fx.particles()[0].position.y, 0, 1e-5);
    step(2, 0.1f);
    EXPECT_EQ(fx.particles().size(), 6u);
    // Emission ended at 0.3 s with 6 particles. At 0.5 s the burst expires and the three emitted
    // later remain.
    step(2, 0.1f);
    EXPECT_EQ(fx.particles().size(), 3u) << "the burst has lived out its 0.5 s";
    // Particles age in scaled time: a frozen second, twice their lifetime, removes none.
    world->time().setTimeScale(0);
    step(10, 0.1f);
    EXPECT_EQ(fx.particles().size(), 3u);
    world->time().setTimeScale(1);
    step(5, 0.1f);
    EXPECT_TRUE(fx.particles().empty());
    EXPECT_FALSE(fx.isPlaying());
    fx.play();
    fx.stop();
    EXPECT_FALSE(child.isPlaying());
}

}  // namespace
