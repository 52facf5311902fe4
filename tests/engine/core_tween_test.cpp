// Tweens on game time: curves, the kinds the game uses, completion and stopping.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Tween.h"
#include "engine/render/Sprite.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Ease;
using testing_support::WorldFixture;

struct CurveCase {
    Ease ease;
    float t;
    float expected;
};

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveTest, CurveHasItsValueAtTheSamplePoint) {
    EXPECT_NEAR(engine::evaluateEase(GetParam().ease, GetParam().t), GetParam().expected, 1e-6);
}

// InOutQuad is 2t² in its first half, so 0.25 gives 0.125, and it mirrors that in the second.
// OutCubic at 0.5 is 1 - 0.5³ = 0.875. OutExpo is 1 - 2^(-10t): 0.5 at 0.1 and 1 - 1/32 at 0.5. At
// t = 1 that formula alone would stop at about 0.999, so the sample of exactly 1 pins the end.
INSTANTIATE_TEST_SUITE_P(
    Samples, CurveTest,
    ::testing::Values(CurveCase{Ease::Linear, 0.3f, 0.3f}, CurveCase{Ease::Linear, 1, 1},
                      CurveCase{Ease::InOutQuad, 0.25f, 0.125f},
                      CurveCase{Ease::InOutQuad, 0.5f, 0.5f},
                      CurveCase{Ease::InOutQuad, 0.75f, 0.875f},
                      CurveCase{Ease::OutCubic, 0.5f, 0.875f}, CurveCase{Ease::OutCubic, 1, 1},
                      CurveCase{Ease::OutExpo, 0, 0}, CurveCase{Ease::OutExpo, 0.1f, 0.5f},
                      CurveCase{Ease::OutExpo, 0.5f, 1 - 1.0f / 32},
                      CurveCase{Ease::OutExpo, 1, 1}));

class TweenTest : public WorldFixture {
  protected:
    TweenTest() {
        buildScene([](engine::Scene& s) { s.create("Thing").add<engine::Sprite>(); });
        thing = &scene().require("Thing");
    }
    // Asks the scene anew on each call, because building another scene brings other tweens with
    // it.
    engine::Tweens& tweens() { return scene().tweens(); }
    engine::GameObject* thing = nullptr;
};

TEST_F(TweenTest, MoveToFollowsItsCurveOnGameTimeAndCompletesOnce) {
    int completions = 0;
    tweens().moveTo(*thing, {10, 0, 0}, 1, Ease::InOutQuad, [&] { ++completions; });
    // A quarter of the way in, InOutQuad is at 0.125, and 0.125 * 10 = 1.25.
    step(1, 0.25f);
    EXPECT_NEAR(thing->position().x, 1.25f, 1e-5);
    world->time().setTimeScale(0);
    step(10, 0.25f);
    EXPECT_NEAR(thing->position().x, 1.25f, 1e-5) << "tweens stand still at time scale 0";
    world->time().setTimeScale(1);
    step(3, 0.25f);
    EXPECT_EQ(thing->position(), (engine::Vec3{10, 0, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens().count(), 0u);
    // Runs on past the end to show that the completion is not called again.
    step(4, 0.25f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RotateByZTurnsWholeTurnsAndEachLoopStartsFromTheStart) {
    thing->setLocalRotation(engine::Quat::aroundZ(10));
    // A loop count of -1 means endless. The angle starts at 10, so a quarter turn gives 10 + 90 =
    // 100, and after 1.25 s the second loop is at the same place.
    tweens().rotateByZ(*thing, 360, 1, Ease::Linear, -1);
    step(1, 0.25f);
    EXPECT_NEAR(thing->eulerAngles().z, 100, 1e-3);
    step(4, 0.25f);  // one loop and a quarter
    EXPECT_NEAR(thing->eulerAngles().z, 100, 1e-3);
    EXPECT_EQ(tweens().count(), 1u) << "endless";
}

TEST_F(TweenTest, RotateByZWithACountOfLoopsEndsAtTheEndOfTheLast) {
    int completions = 0;
    tweens().rotateByZ(*thing, 90, 1, Ease::Linear, 2, [&] { ++completions; });
    // At 1.5 s the second loop is half way. It began again from 0 and so stands at 45; loops that
    // added up would stand at 135.
    step(6, 0.25f);
    EXPECT_NEAR(thing->eulerAngles().z, 45, 1e-3) << "second loop, half way";
    // This passes the end at 2 s, and the angle rests at the end of one loop, 90, not at 180.
    step(3, 0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(thing->eulerAngles().z, 90, 1e-3);
}

TEST_F(TweenTest, RotateToZTakesTheShorterWay) {
    thing->setLocalRotation(engine::Quat::aroundZ(350));
    // From 350 up to 10 is 20 degrees through zero, so half way is 360, read as 0. The long way
    // round would be at 180 there.
    tweens().rotateToZ(*thing, 10, 1, Ease::Linear);
    step(1, 0.5f);
    EXPECT_NEAR(thing->eulerAngles().z, 0, 1e-3);
    step(1, 0.5f);
    EXPECT_NEAR(thing->eulerAngles().z, 10, 1e-3);
}

TEST_F(TweenTest, PunchScaleSpringsAndEndsExactlyAtTheOriginalScale) {
    thing->setLocalScale({1.5f, 1.5f, 1});
    tweens().punchScale(*thing, {0.3f, 0.3f, 0}, 0.5f);
    float largest = 0;
    // Thirty steps of 0.01 s cover 0.3 s of the 0.5 s punch, so it is still running when the next
    // one starts. The largest swing is gathered over the frames because the spring moves back and
    // forth.
    for (int i = 0; i < 30; ++i) {
        step(1, 0.01f);
        largest = std::max(largest, std::fabs(thing->localScale().x - 1.5f));
    }
    EXPECT_GT(largest, 0.15f);
    EXPECT_LE(largest, 0.3f + 1e-5);
    // A second punch half way through springs from the rest scale, not the punched one.
    tweens().punchScale(*thing, {0.3f, 0.3f, 0}, 0.5f);
    step(60, 0.01f);
    EXPECT_EQ(thing->localScale(), (engine::Vec3{1.5f, 1.5f, 1}));
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, TheStrengthSoftensTheDrawnPunchAndFlashesAndNothingElse) {
    const engine::Color yellow{1, 0.92156863f, 0.015686275f, 1};
    // One step of 0.2 s overshoots the 0.1 s flash, so the last colour handed to the callback is
    // the flash's end colour at the current strength.
    auto endOfFlash = [&] {
        engine::Color last;
        tweens().flash(*thing, engine::Color::white(), yellow, 0.1f, Ease::Linear,
                       [&](engine::Color c) { last = c; });
        step(1, 0.2f);
        return last;
    };
    EXPECT_EQ(endOfFlash(), yellow);

    // The scale, frame by frame, and the drawn scale beside it.
    auto punched = [&] {
        std::vector<std::pair<float, float>> frames;
        tweens().punchScale(*thing, {-0.1f, -0.1f, -0.1f}, 1);
        // A hundred steps of 0.01 s make up the full second; the extra one keeps float rounding
        // from leaving the punch unfinished.
        for (int i = 0; i < 101; ++i) {
            step(1, 0.01f);
            frames.emplace_back(thing->localScale().x, thing->drawnLossyScale().x);
        }
        return frames;
    };
    const auto full = punched();
    // Set between the two runs, so the first is the reference at full strength and the second
    // differs by the strength alone.
    world->setEffectStrength(0.3f);
    const auto calm = punched();
    ASSERT_EQ(calm.size(), full.size());
    float deepest = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        // At full strength the drawn scale equals the real one. At 0.3 the real scale is unchanged
        // and only the drawn dip shrinks: a real 0.9 is drawn as 1 - 0.3 * 0.1 = 0.97.
        EXPECT_EQ(full[i].second, full[i].first) << "frame " << i;
        EXPECT_EQ(calm[i].first, full[i].first) << "frame " << i;
        EXPECT_NEAR(1 - calm[i].second, 0.3f * (1 - full[i].first), 1e-6) << "frame " << i;
        deepest = std::max(deepest, 1 - calm[i].second);
    }
    // Guards against a punch that never shows. The upper bound is the strength times the punch,
    // 0.3 * 0.1 = 0.03.
    EXPECT_GT(deepest, 0.015f);
    EXPECT_LE(deepest, 0.03f + 1e-6);
    EXPECT_EQ(thing->localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(thing->drawnScaleOffset(), (engine::Vec3{}));

    const engine::Color calmFlash = endOfFlash();
    EXPECT_FLOAT_EQ(calmFlash.r, 1);
    // Blue goes only 0.3 of the way from white's 1 to yellow's 0.0157, ending near 0.705. Red is 1
    // in both colours and cannot change.
    EXPECT_NEAR(calmFlash.b, 1 - 0.3f * (1 - 0.015686275f), 1e-6);
    EXPECT_GT(calmFlash.b, 0.6f);  // still a visible tint, far from the full yellow
    // A plain colour tween and a move play in full.
    engine::Color plain;
    tweens().color(*thing, engine::Color::white(), yellow, 0.1f, Ease::Linear,
                   [&](engine::Color c) { plain = c; });
    tweens().moveTo(*thing, {2, 0, 0}, 0.1f, Ease::Linear);
    step(1, 0.2f);
    EXPECT_EQ(plain, yellow);
    EXPECT_EQ(thing->position(), (engine::Vec3{2, 0, 0}));
}

TEST_F(TweenTest, TheStrengthOutlivesAReload) {
    world->setEffectStrength(0.3f);
    // Builds a second scene, which leaves the fixture's thing pointing into the old one; this test
    // does not use it again.
    buildScene([](engine::Scene& s) { s.create("Thing"); });
    EXPECT_FLOAT_EQ(tweens().strength(), 0.3f);
}

TEST_F(TweenTest, FadeAlphaAndColourStepThroughTheirValues) {
    auto& sprite = thing->require<engine::Sprite>();
    tweens().fadeAlpha(sprite, 0, 1);
    std::vector<engine::Color> steps;
    bool done = false;
    tweens().color(
        *thing, {1, 1, 1, 1}, {1, 0, 0, 1}, 1, Ease::Linear,
        [&](engine::Color c) { steps.push_back(c); }, [&] { done = true; });
    step(1, 0.5f);
    EXPECT_NEAR(sprite.color.a, 0.5f, 1e-6);
    // One step has made one call, so the setter is not called with the starting colour when the
    // tween is created.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(steps[0].g, 0.5f, 1e-6);
    step(1, 0.5f);
    EXPECT_EQ(sprite.color.a, 0);
    EXPECT_EQ(steps.back(), (engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, AZeroDurationAppliesTheEndAndCompletesInsideTheCall) {
    bool done = false;
    // No step follows: the end value and the completion both happen before moveTo returns, so
    // whatever a completion uses must be ready before the call.
    tweens().moveTo(*thing, {3, 4, 0}, 0, Ease::OutExpo, [&] { done = true; });
    EXPECT_EQ(thing->position(), (engine::Vec3{3, 4, 0}));
    EXPECT_TRUE(done);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, StopAllEndsTheObjectsTweensWithoutCompletion) {
    bool done = false;
    tweens().moveTo(*thing, {10, 0, 0}, 1, Ease::Linear, [&] { done = true; });
    tweens().rotateByZ(*thing, 360, 1, Ease::Linear, -1);
    step(1, 0.5f);
    // The object stays where the tweens left it, half way at x = 5, and the endless rotation is
    // ended too.
    tweens().stopAll(*thing);
    step(4, 0.5f);
    EXPECT_FALSE(done);
    EXPECT_NEAR(thing->position().x, 5, 1e-5);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectIsDroppedWithoutCompletion) {
    bool done = false;
    tweens().moveTo(*thing, {10, 0, 0}, 1, Ease::Linear, [&] { done = true; });
    scene().destroy(*thing);
    // Three steps make 1.5 s, longer than the 1 s tween, so one that outlived its object would
    // have completed.
    step(3, 0.5f);
    EXPECT_FALSE(done);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, AFailingCallbackWritesOneWarningLine) {
    engine::ObjectRef empty;
    // Using the empty reference throws inside the completion. The exception must stop at the
    // tweens and become a log line instead of leaving step.
    tweens().color(
        *thing, {}, {}, 0.5f, Ease::Linear, [](engine::Color) {}, [empty] { empty->setName("x"); });
    step(2, 0.5f);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"Tween on Thing: complete: empty object reference"}));
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
    // The completion adds a tween while the tweens are being advanced. The new one is still
    // pending after that step and gets its own 0.5 s from the next.
    tweens().moveTo(*thing, {1, 0, 0}, 0.5f, Ease::Linear, [this] {
        tweens().moveTo(*thing, {1, 1, 0}, 0.5f, Ease::Linear);
    });
    step(1, 0.5f);
    EXPECT_EQ(tweens().count(), 1u);
    step(1, 0.5f);
    EXPECT_EQ(thing->position(), (engine::Vec3{1, 1, 0}));
}

}  // namespace
