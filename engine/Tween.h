#pragma once
// Tweens on game time. Each tween belongs to an object: destroying the object or stopAll()
// ends its tweens without running their completion. A duration of 0 or less applies the end
// state (and the completion) at once, inside the call.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class GameObject;
class Sprite;

enum class Ease { Linear, InOutQuad, OutCubic, OutExpo };
/// The curve at t in [0, 1].
float evaluateEase(Ease ease, float t);

class Tweens {
  public:
    using Callback = std::function<void()>;

    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    /// Moves the object's world position to `target`.
    void moveTo(GameObject& object, Vec3 target, float duration, Ease ease,
                Callback onComplete = {});
    /// Turns about z by `degrees` relative to the rotation at the start, interpolating the
    /// angle (a whole turn turns). loops < 0: without end (0 counts as 1), each loop starting
    /// again from the rotation the object had when the tween began.
    void rotateByZ(GameObject& object, float degrees, float duration, Ease ease, int loops = 1,
                   Callback onComplete = {});
    /// Turns to an absolute z angle along the shorter way.
    void rotateToZ(GameObject& object, float zDegrees, float duration, Ease ease,
                   Callback onComplete = {});
    /// How strongly punches and flashes show: 1 in full (the default), less for a player who
    /// asked for calmer effects. Moves, turns, fades and plain colour tweens are never scaled.
    void setStrength(float strength) { strength_ = strength; }
    float strength() const { return strength_; }

    /// The local scale springs by `punch` in a decaying swing and ends exactly where it was. A
    /// punch while another punch runs replaces it and springs from the same rest scale. The
    /// strength softens the picture only (GameObject::drawnScaleOffset): the scale itself, and
    /// so every collider, swings in full.
    void punchScale(GameObject& object, Vec3 punch, float duration);
    /// Fades a sprite's alpha linearly; the tween belongs to the sprite's object.
    void fadeAlpha(Sprite& sprite, float alpha, float duration);
    /// Animates a colour from `from` to `to`, handing each intermediate colour to `onStep`.
    void color(GameObject& owner, Color from, Color to, float duration, Ease ease,
               std::function<void(Color)> onStep, Callback onComplete = {});
    /// A colour tween toward a flash colour: at a strength below 1 the flash goes only that
    /// share of the way from white toward `to`.
    void flash(GameObject& owner, Color from, Color to, float duration, Ease ease,
               std::function<void(Color)> onStep, Callback onComplete = {});
    /// Ends the object's tweens without their completion. Tweens also end, silently, once
    /// their object is gone. Callback failures are one warning line each ("Tween on <path>").
    void stopAll(const GameObject& object);

    /// Advances every tween by `dt` seconds of game time. Called by the World.
    void update(float dt);
    std::size_t count() const;

  private:
    struct Tween;
    /// Stores a tween, or applies its end state and completion at once when its duration is 0.
    void add(std::unique_ptr<Tween> t);
    std::vector<std::unique_ptr<Tween>> tweens_;
    bool updating_ = false;
    float strength_ = 1;
    std::vector<std::unique_ptr<Tween>> added_;
};

}  // namespace engine
