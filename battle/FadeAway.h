#pragma once
// A short flourish that only shows: over `seconds` its object moves by `rise` and scales from
// `startScale` to `endScale` along an ease-out curve, and from `fadeDelay` on the colours of
// its own Text, Image and Sprite fade evenly from `startAlpha` to `endAlpha` (of their alpha
// as the scene set it); then it removes its object, or, with `keep`, hides it until it is shown
// again. Every activation starts it over from where it began.
//
// Floating hit numbers, the kill pop, the screen-edge pulse and the level-up banner are made
// of it. It reads no game state and writes none, and it draws no random numbers, so a battle
// plays the same with or without it. A `flash` plays at the scene's effect strength
// (Tweens::strength, below 1 with reduced flashes): its alpha and its change of size shrink.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace battle {

class FadeAway : public engine::Component {
    ENGINE_COMPONENT(FadeAway)
  public:
    float seconds = 0.6f;
    /// The way the object moves in all, in its parent's units (world units, or reference
    /// pixels on a screen canvas).
    engine::Vec3 rise;
    float startScale = 1;
    float endScale = 1;
    float startAlpha = 1;
    float endAlpha = 0;
    /// Seconds at `startAlpha` before the fade begins.
    float fadeDelay = 0;
    /// Runs on unscaled frame time: it plays while the battle stands still (the card pick).
    bool unscaledTime = false;
    /// Hidden at the end instead of removed.
    bool keep = false;
    /// Toned down with reduced flashes.
    bool flash = false;
    /// Seconds played so far.
    float elapsed = 0;

    void reflect(engine::FieldVisitor& f) override;
    void onCreate() override;
    void onActivate() override;
    void onFrame() override;

  private:
    /// The flourish as it stands `at` seconds in.
    void show(float at);
    void finish();

    engine::Vec3 origin_;
    engine::Vec3 restScale_{1, 1, 1};
    struct Faded {
        engine::Color* colour;  // of a component of this object
        float restAlpha;
    };
    std::vector<Faded> faded_;
    /// The effect strength this showing plays at.
    float strength_ = 1;
};

}  // namespace battle
