#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
/// Full swings of a punch before it settles.
constexpr float kPunchVibrato = 5;

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

/// The punch offset as a share of the punch: a swing that decays to exactly 0 at t = 1.
float punchCurve(float t) {
    if (t >= 1) return 0;
    return std::sin(t * 2 * kPi * kPunchVibrato) * (1 - t);
}

/// A callback failure is one warning line, as everywhere else, and the tween goes on.
template <class F>
void guardedCallback(GameObject& object, const char* moment, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        object.scene().world().log().warn("Tween on " + object.path() + ": " + moment + ": " +
                                          e.what());
    }
}

}  // namespace

float evaluateEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::OutExpo:
            return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    }
    return t;
}

struct Tweens::Tween {
    ObjectRef object;
    float duration = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    int loops = 1;  // < 0: without end
    int loopsDone = 0;
    /// Applies the state at eased progress e (1 = the end state).
    std::function<void(GameObject&, float)> apply;
    Callback onComplete;
    bool dead = false;
    bool isPunch = false;
    Vec3 punchBase;  // the scale a punch returns to
};

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

void Tweens::add(std::unique_ptr<Tween> t) {
    GameObject& object = t->object.get();
    if (t->duration <= 0) {
        guardedCallback(object, "step", [&] { t->apply(object, 1); });
        if (t->onComplete) guardedCallback(object, "complete", t->onComplete);
        return;
    }
    (updating_ ? added_ : tweens_).push_back(std::move(t));
}

void Tweens::moveTo(GameObject& object, Vec3 target, float duration, Ease ease,
                    Callback onComplete) {
    auto t = std::make_unique<Tween>();
    t->object = object.ref();
    t->duration = duration;
    t->ease = ease;
    Vec3 start = object.position();
    t->apply = [start, target](GameObject& o, float e) {
        o.setPosition(e >= 1 ? target : lerp(start, target, e));
    };
    t->onComplete = std::move(onComplete);
    add(std::move(t));
}

void Tweens::rotateByZ(GameObject& object, float degrees, float duration, Ease ease, int loops,
                       Callback onComplete) {
    auto t = std::make_unique<Tween>();
    t->object = object.ref();
    t->duration = duration;
    t->ease = ease;
    t->loops = loops == 0 ? 1 : loops;
    // Interpolated as an angle, so whole turns turn instead of standing still.
    Quat start = object.rotation();
    t->apply = [start, degrees](GameObject& o, float e) {
        o.setRotation(start * Quat::aroundZ(degrees * e));
    };
    t->onComplete = std::move(onComplete);
    add(std::move(t));
}

void Tweens::rotateToZ(GameObject& object, float zDegrees, float duration, Ease ease,
                       Callback onComplete) {
    auto t = std::make_unique<Tween>();
    t->object = object.ref();
    t->duration = duration;
    t->ease = ease;
    Vec3 start = object.eulerAngles();
    float delta = std::remainder(zDegrees - start.z, 360.0f);  // the shorter way, in (-180, 180]
    t->apply = [start, delta, zDegrees](GameObject& o, float e) {
        float z = e >= 1 ? zDegrees : start.z + delta * e;
        o.setRotation(Quat::fromEuler(start.x, start.y, z));
    };
    t->onComplete = std::move(onComplete);
    add(std::move(t));
}

void Tweens::punchScale(GameObject& object, Vec3 punch, float duration) {
    // A punch on top of a running punch springs from the same rest scale, so repeated hits
    // never leave the object grown or shrunk.
    Vec3 base = object.localScale();
    auto takeOver = [&](std::vector<std::unique_ptr<Tween>>& list) {
        for (auto& other : list)
            if (!other->dead && other->isPunch && other->object.tryGet() == &object) {
                base = other->punchBase;
                other->dead = true;
            }
    };
    takeOver(tweens_);
    takeOver(added_);
    auto t = std::make_unique<Tween>();
    t->object = object.ref();
    t->duration = duration;
    t->isPunch = true;
    t->punchBase = base;
    // The scale, and with it the colliders, swings in full whatever the strength: a calmer
    // picture must not play a different battle. Only the drawn scale keeps the strength's share.
    const Vec3 softening = punch * (strength_ - 1);
    t->apply = [base, punch, softening](GameObject& o, float e) {
        const float swing = punchCurve(e);
        o.setLocalScale(e >= 1 ? base : base + punch * swing);
        o.setDrawnScaleOffset(softening * swing);
    };
    add(std::move(t));
}

void Tweens::fadeAlpha(Sprite& sprite, float alpha, float duration) {
    // No time to fade over: the end at once, as add() would apply it, without a tween made
    // and dropped (the tanks hold their sprite's alpha so every frame).
    if (duration <= 0) {
        sprite.color.a = alpha;
        return;
    }
    auto t = std::make_unique<Tween>();
    t->object = sprite.object().ref();
    t->duration = duration;
    Ref<Sprite> target(sprite);
    float start = sprite.color.a;
    t->apply = [target, start, alpha](GameObject&, float e) {
        target.get().color.a = e >= 1 ? alpha : lerp(start, alpha, e);
    };
    add(std::move(t));
}

void Tweens::color(GameObject& owner, Color from, Color to, float duration, Ease ease,
                   std::function<void(Color)> onStep, Callback onComplete) {
    auto t = std::make_unique<Tween>();
    t->object = owner.ref();
    t->duration = duration;
    t->ease = ease;
    t->apply = [from, to, onStep = std::move(onStep)](GameObject&, float e) {
        if (onStep) onStep(e >= 1 ? to : lerp(from, to, e));
    };
    t->onComplete = std::move(onComplete);
    add(std::move(t));
}

void Tweens::flash(GameObject& owner, Color from, Color to, float duration, Ease ease,
                   std::function<void(Color)> onStep, Callback onComplete) {
    auto fromWhite = [this](float channel) { return 1 + (channel - 1) * strength_; };
    const Color target =
        strength_ >= 1 ? to : Color{fromWhite(to.r), fromWhite(to.g), fromWhite(to.b), to.a};
    color(owner, from, target, duration, ease, std::move(onStep), std::move(onComplete));
}

void Tweens::stopAll(const GameObject& object) {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->object.tryGet() == &object) t->dead = true;
    if (!updating_) std::erase_if(tweens_, [](const auto& t) { return t->dead; });
}

void Tweens::update(float dt) {
    if (dt <= 0) return;
    updating_ = true;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (t.dead) continue;
        GameObject* object = t.object.tryGet();
        if (!object) {
            t.dead = true;
            continue;
        }
        t.elapsed += dt;
        bool lastLoop = t.loops >= 0 && t.loopsDone + 1 >= t.loops;
        if (t.elapsed < t.duration) {
            guardedCallback(*object, "step", [&] {
                t.apply(*object, evaluateEase(t.ease, t.elapsed / t.duration));
            });
        } else if (!lastLoop) {
            // Each loop starts again from where the tween began.
            t.loopsDone += 1;
            t.elapsed = std::fmod(t.elapsed - t.duration, t.duration);
            guardedCallback(*object, "step", [&] {
                t.apply(*object, evaluateEase(t.ease, t.elapsed / t.duration));
            });
        } else {
            t.dead = true;
            guardedCallback(*object, "step", [&] { t.apply(*object, 1); });
            if (t.onComplete) {
                Callback done = t.onComplete;  // the callback may add tweens or stop this one
                guardedCallback(*object, "complete", done);
            }
        }
    }
    updating_ = false;
    std::erase_if(tweens_, [](const auto& t) { return t->dead; });
    for (auto& t : added_)
        if (!t->dead) tweens_.push_back(std::move(t));
    added_.clear();
}

std::size_t Tweens::count() const {
    auto live = [](const auto& t) { return !t->dead; };
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                                    std::count_if(added_.begin(), added_.end(), live));
}

}  // namespace engine
