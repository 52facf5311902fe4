// Input as behaviours see it: keys of this frame, the camera's screen mapping, and where a
// pointer press and its release go (a button of the screen canvas, or a collider in the world).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::BoxCollider;
using engine::Button;
using engine::Camera;
using engine::GameObject;
using engine::Key;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

/// Counts the pointer moments of its object.
class PointerLog : public engine::Component {
    ENGINE_COMPONENT(PointerLog)
  public:
    int downs = 0;
    int ups = 0;
    void onPointerDown() override { ++downs; }
    void onPointerUp() override { ++ups; }
};

// Throws from its press handler, to show that another component on the same object still gets the
// press.
class FailingPointer : public engine::Component {
    ENGINE_COMPONENT(FailingPointer)
  public:
    void onPointerDown() override { throw engine::MissingReference("no slot to drag to"); }
};

/// Counts the frames in which the space bar went down.
class SpaceWatcher : public engine::Component {
    ENGINE_COMPONENT(SpaceWatcher)
  public:
    int presses = 0;
    // Asks once per frame whether the key went down, so it counts frames and not key events.
    void onFrame() override {
        if (world().input().keyDown(Key::Space)) ++presses;
    }
};

/// A camera at (0, 0) showing 10 world units vertically on the default 1080 x 1920 screen:
/// 192 pixels per unit, the screen centre at the origin.
GameObject& addCamera(Scene& s, Vec3 at = {0, 0, -10}, float halfHeight = 5) {
    GameObject& o = s.create("Main Camera");
    o.setLocalPosition(at);
    o.add<Camera>().orthographicSize = halfHeight;
    return o;
}

// The collider keeps its default size. The tests rely on a point 0.2 units from the centre being
// inside it and one 2 units away on both axes being outside. The object is returned so that a
// caller can add a sprite to it.
GameObject& pointerTarget(Scene& s, const std::string& name, Vec2 at) {
    GameObject& o = s.create(name);
    o.setLocalPosition({at.x, at.y, 0});
    o.add<BoxCollider>();
    o.add<PointerLog>();
    return o;
}

class InputFixture : public testing_support::WorldFixture {
  protected:
    // Dereferences the main camera without a check, so a test that uses this or `screenOf` must
    // build a scene with a camera.
    Camera& camera() { return *world->mainCamera(); }
    Vec2 screenOf(Vec2 worldPoint) {
        return camera().worldToScreen({worldPoint.x, worldPoint.y, 0});
    }
    PointerLog& log(const std::string& name) { return scene().require(name).require<PointerLog>(); }
    // Moves the pointer before pressing, so the press belongs to the new place, then runs one
    // frame in which the world hands it out. Counts can be read as soon as this returns.
    void pressAt(Vec2 screen) {
        world->input().setPointer(screen);
        world->input().pointerPress();
        step(1);
    }
    // The pointer may have moved since the press, which is how the tests express a drag. Like the
    // press, it takes a frame of its own.
    void releaseAt(Vec2 screen) {
        world->input().setPointer(screen);
        world->input().pointerRelease();
        step(1);
    }
    /// Lets newly shown buttons outlive their guard against stale presses.
    void settle() { runFor(float(Button::kFreshPressGuard) + 0.05f); }
};

// --- keys --------------------------------------------------------------------------------------

TEST_F(InputFixture, AKeyCountsInTheFrameItWentDownOnly) {
    buildScene([](Scene& s) { s.create("Wallet").add<SpaceWatcher>(); });
    world->input().pressKey(Key::Space);
    step(1);
    step(5);  // held: the front end feeds no repeats
    // The first press gave 1 and the five held frames added nothing. These two share a frame and
    // add 1, which makes 2.
    world->input().pressKey(Key::Space);
    world->input().pressKey(Key::Space);  // two downs inside one frame are one frame's down
    step(1);
    EXPECT_EQ(scene().require("Wallet").require<SpaceWatcher>().presses, 2);
}

// --- the camera ----------------------------------------------------------------------------------

TEST_F(InputFixture, TheCameraMapsScreenCentreAndEdgesToItsView) {
    buildScene([](Scene& s) { addCamera(s, {1, 2, -10}, 5); });
    Vec3 centre = camera().screenToWorld({540, 960});
    EXPECT_FLOAT_EQ(centre.x, 1);
    EXPECT_FLOAT_EQ(centre.y, 2);
    // The size is half the visible height, so the top edge is 2 + 5 = 7. Half the width follows
    // from the screen's shape: 5 * 1080 / 1920 = 2.8125, putting the right edge at 3.8125. Screen
    // y grows upwards from the bottom left corner.
    Vec3 topRight = camera().screenToWorld({1080, 1920});
    EXPECT_FLOAT_EQ(topRight.y, 2 + 5);
    EXPECT_FLOAT_EQ(topRight.x, 1 + 5 * 1080.0f / 1920);
    Vec3 bottomLeft = camera().screenToWorld({0, 0});
    EXPECT_FLOAT_EQ(bottomLeft.y, 2 - 5);
}

TEST_F(InputFixture, ScreenAndWorldRoundTrip) {
    buildScene([](Scene& s) { addCamera(s, {-3, 7, -10}, 8.9f); });
    // The last point lies outside the screen: the mapping must not clamp, or it would come back
    // changed.
    for (Vec2 screen : {Vec2{0, 0}, Vec2{1080, 1920}, Vec2{123.5f, 1700}, Vec2{-50, 2000}}) {
        Vec2 back = camera().worldToScreen(camera().screenToWorld(screen));
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
    }
    // No frame runs after the resize, so the camera has to use the new size at once. The point is
    // the middle of the view's top edge, 8.9 above the camera, hence half of 720 across and the
    // full 1280 up.
    world->setScreenSize({720, 1280});
    Vec2 back = camera().worldToScreen({-3, 7 + 8.9f, 0});
    EXPECT_NEAR(back.x, 360, 1e-2f);
    EXPECT_NEAR(back.y, 1280, 1e-2f);
}

TEST_F(InputFixture, AScreenPointOnAPlaneKeepsThePlanesDepth) {
    buildScene([](Scene& s) { addCamera(s, {0, 0, -10}, 5); });
    // The right edge at half height: x is 2.8125 and y is 0 as in the plain mapping, while z comes
    // from the argument.
    Vec3 p = camera().screenToWorldOnPlane({1080, 960}, 42);
    EXPECT_FLOAT_EQ(p.x, 5 * 1080.0f / 1920);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.z, 42);
}

// --- pointer on colliders ------------------------------------------------------------------------

TEST_F(InputFixture, TheReleaseGoesToTheObjectThePressWentTo) {
    buildScene([](Scene& s) {
        addCamera(s);
        pointerTarget(s, "Tank", {0, 0});
        pointerTarget(s, "Slot", {3, 0});
    });
    // Slightly off centre but still on the Tank: 0.2 units are 38.4 pixels at 192 pixels per unit.
    pressAt(screenOf({0.2f, 0.2f}));
    EXPECT_EQ(log("Tank").downs, 1);
    EXPECT_EQ(log("Tank").ups, 0);

    // World x 3 maps to 540 + 3 * 192 = 1116, beyond the 1080 pixel edge, and the Tank still gets
    // its release.
    releaseAt(screenOf({3, 0}));  // dropped over another collider
    EXPECT_EQ(log("Tank").ups, 1);
    EXPECT_EQ(log("Slot").downs + log("Slot").ups, 0);

    // The first release ended the Tank's claim, so being over it again is not enough.
    releaseAt(screenOf({0, 0}));  // a release with no press before it
    EXPECT_EQ(log("Tank").ups, 1);
}

TEST_F(InputFixture, APressOnNothingReachesNoOne) {
    buildScene([](Scene& s) {
        addCamera(s);
        pointerTarget(s, "Tank", {0, 0});
    });
    pressAt(screenOf({2, 2}));
    // Released right over the Tank, which must hear nothing because the press missed it.
    releaseAt(screenOf({0, 0}));
    EXPECT_EQ(log("Tank").downs + log("Tank").ups, 0);
}

TEST_F(InputFixture, ATapWithinOneFrameIsAPressThenARelease) {
    buildScene([](Scene& s) {
        addCamera(s);
        pointerTarget(s, "Tank", {0, 0});
    });
    // Both events are fed before the frame runs. Neither may overwrite the other, or a quick tap
    // would lose its press or its release.
    world->input().setPointer(screenOf({0, 0}));
    world->input().pointerPress();
    world->input().pointerRelease();
    step(1);
    EXPECT_EQ(log("Tank").downs, 1);
    EXPECT_EQ(log("Tank").ups, 1);
}

TEST_F(InputFixture, TheTopmostSpriteTakesThePress) {
    buildScene([](Scene& s) {
        addCamera(s);
        pointerTarget(s, "Above", {0, 0}).add<engine::Sprite>().sortOrder = 3;
        pointerTarget(s, "Below", {0.3f, 0}).add<engine::Sprite>().sortOrder = 1;
    });
    // The point is inside both boxes and nearer to the centre of Below, which was also created
    // later. Only the sort order of 3 against 1 speaks for Above.
    pressAt(screenOf({0.2f, 0}));
    EXPECT_EQ(log("Above").downs, 1);
    EXPECT_EQ(log("Below").downs, 0);
}

TEST_F(InputFixture, AFailingPointerMomentStopsOnlyItself) {
    buildScene([](Scene& s) {
        addCamera(s);
        GameObject& o = s.create("Tank");
        o.add<BoxCollider>();
        // Added before the PointerLog, so the failure comes ahead of the component that must still
        // be reached.
        o.add<FailingPointer>();
        o.add<PointerLog>();
    });
    pressAt(screenOf({0, 0}));
    EXPECT_EQ(log("Tank").downs, 1);
    EXPECT_TRUE(logContains("no slot to drag to"));
}

// --- buttons on the screen canvas ----------------------------------------------------------------

/// A screen canvas holding one 200 x 100 button centred at (540, 960) reference pixels, over a
/// collider at the world origin (the screen centre).
GameObject& buttonOverCollider(Scene& s, int* clicks) {
    addCamera(s);
    pointerTarget(s, "Tank", {0, 0});
    GameObject& canvas = s.create("Canvas");
    canvas.add<engine::Canvas>();
    GameObject& button = s.create("Play", &canvas);
    button.setLocalPosition({540, 960, 0});
    // Centred on its position, the button covers x 440 to 640 and y 910 to 1010. On the default
    // screen the canvas scale is 1, so these are screen pixels as well.
    button.add<engine::UiRect>().size = {200, 100};
    // The listener holds only the pointer. The counter belongs to the test and has to outlive
    // every click.
    button.add<Button>().addListener([clicks] { ++*clicks; });
    return canvas;
}

// 600 and 990 lie inside the button but off its centre; 1200 in the next constant is above its top
// edge at 1010.
constexpr Vec2 kOnButton{600, 990};
constexpr Vec2 kOffButton{540, 1200};

// One press and release pair with the number of clicks it must give. The label becomes part of the
// test's name, so it has to be unique and made of letters and digits.
struct ClickCase {
    const char* label;
    Vec2 press;
    Vec2 release;
    bool interactable;
    int clicks;
};

class ButtonClick : public InputFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClick, NeedsAPressAndAReleaseOnTheSameInteractableButton) {
    const ClickCase& c = GetParam();
    int clicks = 0;
    buildScene([&](Scene& s) { buttonOverCollider(s, &clicks); });
    // Without this wait the guard for new buttons would swallow the press: the positive case would
    // fail, and the others would pass for the wrong reason.
    settle();
    Button& button = scene().require("Canvas/Play").require<Button>();
    button.interactable = c.interactable;

    pressAt(c.press);
    releaseAt(c.release);
    EXPECT_EQ(clicks, c.clicks);
    // Holds for all the cases: a release clears the held state even when it happens elsewhere and
    // gives no click.
    EXPECT_FALSE(button.pressed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClick,
    ::testing::Values(ClickCase{"PressAndReleaseOn", kOnButton, kOnButton, true, 1},
                      ClickCase{"ReleasedOff", kOnButton, kOffButton, true, 0},
                      ClickCase{"PressedOff", kOffButton, kOnButton, true, 0},
                      ClickCase{"NotInteractable", kOnButton, kOnButton, false, 0}),
    [](const auto& tested) { return std::string(tested.param.label); });

TEST_F(InputFixture, AButtonIsHeldBetweenPressAndReleaseAndShieldsTheWorld) {
    int clicks = 0;
    buildScene([&](Scene& s) { buttonOverCollider(s, &clicks); });
    settle();
    pressAt({540, 960});  // over both the button and the collider
    // Read between the two events, the only time the button counts as held.
    EXPECT_TRUE(scene().require("Canvas/Play").require<Button>().pressed);
    releaseAt({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log("Tank").downs + log("Tank").ups, 0);
}

TEST_F(InputFixture, AHiddenButtonLetsThePressThroughToTheWorld) {
    int clicks = 0;
    buildScene([&](Scene& s) { buttonOverCollider(s, &clicks); });
    settle();
    // Hidden after the wait, so only its being inactive can explain why the Tank gets both press
    // and release.
    scene().require("Canvas/Play").setActive(false);
    pressAt({540, 960});
    releaseAt({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log("Tank").downs, 1);
    EXPECT_EQ(log("Tank").ups, 1);
}

TEST_F(InputFixture, AButtonOnAWorldCanvasIsNotAScreenButton) {
    int clicks = 0;
    buildScene([&](Scene& s) {
        // The helper returns the canvas, which is switched to world space before play starts. The
        // button keeps its place and listener but no longer takes the press or shields the Tank.
        buttonOverCollider(s, &clicks).require<engine::Canvas>().worldSpace = true;
    });
    settle();
    pressAt({540, 960});
    releaseAt({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log("Tank").downs, 1);
}

TEST_F(InputFixture, TheLaterOfTwoOverlappingButtonsIsOnTop) {
    std::vector<std::string> clicked;
    buildScene([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.add<engine::Canvas>();
        // Both buttons have the same place and size and share a canvas, so creation order alone
        // decides. Expecting exactly one name also shows that the covered button gets no click.
        for (const char* name : {"Back", "Front"}) {
            GameObject& b = s.create(name, &canvas);
            b.setLocalPosition({540, 960, 0});
            b.add<engine::UiRect>().size = {300, 300};
            // `name` is captured by value because the loop variable changes; the string literal it
            // points to lives on.
            b.add<Button>().addListener([&clicked, name] { clicked.push_back(name); });
        }
    });
    settle();
    pressAt({540, 960});
    releaseAt({540, 960});
    EXPECT_EQ(clicked, std::vector<std::string>{"Front"});
}

// --- presses aimed at a screen that has gone -----------------------------------------------------

/// A canvas with a Spin button under a full-screen OK panel; OK's click hides the panel (as
/// a prize's OK reloads the menu), so Spin appears where the finger just was.
GameObject& okOverSpin(Scene& s, int* spins) {
    GameObject& canvas = s.create("Canvas");
    canvas.add<engine::Canvas>();
    GameObject& spin = s.create("Spin", &canvas);
    spin.setLocalPosition({540, 960, 0});
    spin.add<engine::UiRect>().size = {400, 200};
    spin.add<Button>().addListener([spins] { ++*spins; });
    // Starts hidden, so its time on screen begins only when OK is clicked. The scene has no
    // camera: presses on the screen canvas are resolved without one.
    spin.setActive(false);
    GameObject& ok = s.create("Ok", &canvas);
    ok.setLocalPosition({540, 960, 0});
    ok.add<engine::UiRect>().size = {400, 200};
    // The listener outlives this function's local references, so it captures pointers to the
    // objects. They hold as long as the scene is not rebuilt.
    GameObject* spinRef = &spin;
    GameObject* okRef = &ok;
    ok.add<Button>().addListener([spinRef, okRef] {
        okRef->setActive(false);
        spinRef->setActive(true);
    });
    return canvas;
}

struct StaleCase {
    const char* label;
    float secondTapAfter;  // real seconds from the first tap's release to the second's press
    float timeScale;       // the guard counts real time: at 3x or frozen it lasts as long
    int spins;
};

class StalePress : public InputFixture, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StalePress, ADoubleTapOnOkDoesNotSpinTheButtonThatAppearsUnderIt) {
    int spins = 0;
    buildScene([&](Scene& s) { okOverSpin(s, &spins); });
    world->time().setTimeScale(GetParam().timeScale);
    // Lets the OK button itself get past the guard, or the first tap would do nothing.
    settle();
    pressAt({540, 960});
    releaseAt({540, 960});
    // Proves that the first tap worked. If Spin were still hidden, the cases expecting no spin
    // would pass without testing anything.
    ASSERT_TRUE(scene().require("Canvas/Spin").activeInScene());
    // Spin has been visible since the release above, so this wait decides whether the second press
    // is still too early.
    runFor(GetParam().secondTapAfter);
    pressAt({540, 960});
    releaseAt({540, 960});
    EXPECT_EQ(spins, GetParam().spins);
}

// The waits depend on `kFreshPressGuard`: 0.2 s must fall inside it and 0.5 s outside, so recheck
// them when it changes. The scaled cases tell the clocks apart: 0.2 s at triple speed is 0.6 s of
// game time yet must be refused, and 0.5 s while frozen is no game time at all yet must be
// accepted.
INSTANTIATE_TEST_SUITE_P(Cases, StalePress,
                         ::testing::Values(StaleCase{"QuickSecondTap", 0.1f, 1, 0},
                                           StaleCase{"TapAfterReading", 0.5f, 1, 1},
                                           StaleCase{"QuickSecondTapAtTripleSpeed", 0.2f, 3, 0},
                                           StaleCase{"TapAfterReadingAtTripleSpeed", 0.5f, 3, 1},
                                           StaleCase{"QuickSecondTapWhileFrozen", 0.2f, 0, 0},
                                           StaleCase{"TapAfterReadingWhileFrozen", 0.5f, 0, 1}),
                         [](const auto& tested) { return std::string(tested.param.label); });

TEST_F(InputFixture, APressBeforeAScreenLoadClicksNothingAfterIt) {
    int clicks = 0;
    auto build = [&](Scene& s) { buttonOverCollider(s, &clicks); };
    buildScene(build);
    settle();
    pressAt(kOnButton);
    // The button is held at this point. The frame that follows replaces the scene, and a new Play
    // button stands in the same place.
    world->requestReload();
    step(1);
    // Waits out the new button's guard, so the missing click is due to the press having gone to
    // the old button.
    settle();
    releaseAt(kOnButton);
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputFixture, APressHeldWhileAPanelOpensClicksNothing) {
    int spins = 0;
    GameObject* panelRef = nullptr;
    buildScene([&](Scene& s) {
        GameObject& canvas = okOverSpin(s, &spins);
        GameObject& panel = s.create("Panel", &canvas);
        panelRef = &panel;
        // Covers y 250 to 350, well clear of Spin at 860 to 1060. The panel therefore can't block
        // the release by lying over it.
        panel.setLocalPosition({540, 300, 0});
        panel.add<engine::UiRect>().size = {100, 100};
        panel.add<Button>();
        panel.setActive(false);
    });
    // Swaps the two buttons directly instead of tapping OK, so the press below is the first
    // pointer event of the test.
    scene().require("Canvas/Ok").setActive(false);
    for (auto& child : scene().require("Canvas").children())
        if (child->name() == "Spin") child->setActive(true);
    // Spin is now old enough to accept a press, which leaves the panel's opening as the reason for
    // no click.
    settle();
    pressAt({540, 960});
    // The press is still held when another button appears, and that alone cancels the click,
    // although the release is over Spin.
    panelRef->setActive(true);  // a level-up opens something elsewhere
    step(1);
    releaseAt({540, 960});
    EXPECT_EQ(spins, 0);
}

TEST_F(InputFixture, ASwallowedPressDoesNotFallThroughToTheWorld) {
    int clicks = 0;
    buildScene([&](Scene& s) { buttonOverCollider(s, &clicks); });
    // There is deliberately no `settle` before this. Unlike a hidden button, one that is visible
    // but too new still takes the press, so neither its listener nor the Tank behind it hears
    // anything.
    pressAt({540, 960});  // the button has only just appeared
    releaseAt({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log("Tank").downs, 0);
}

}  // namespace
