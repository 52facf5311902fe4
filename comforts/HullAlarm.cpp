#include "comforts/HullAlarm.h"

#include <cmath>

#include "battle/BattleEvents.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace comforts {

namespace {
// Swings per second of the shake.
constexpr float kShakeRate = 30;
}  // namespace

void HullAlarm::reflect(engine::FieldVisitor& f) {
    f.field("edges", edges);
    f.field("shakeSeconds", shakeSeconds);
    f.field("shakeSize", shakeSize);
    f.field("shakeLeft", shakeLeft);
}

void HullAlarm::onCreate() {
    rest_ = object().localPosition();
    // A listener may not change the scene: it notes the hit, the next frame shows it.
    hits_ =
        world().events().listen<battle::BaseHit>([this](const battle::BaseHit&) { hit_ = true; });
}

void HullAlarm::onFrame() {
    if (hit_) raise();
    hit_ = false;
    shake();
}

void HullAlarm::raise() {
    shakeLeft = shakeSeconds;
    // Shown again from its start, even while the last glow is still fading.
    edges->setActive(false);
    edges->setActive(true);
}

void HullAlarm::shake() {
    if (shakeLeft <= 0) return;
    shakeLeft = std::max(0.0f, shakeLeft - world().time().frameTime());
    const float size = shakeSize * scene().tweens().strength();
    const float fade = shakeLeft / shakeSeconds;
    const float swing = std::sin(shakeLeft * kShakeRate * 2 * 3.14159265f) * size * fade;
    object().setLocalPosition(rest_ + engine::Vec3{swing, 0, 0});
}

}  // namespace comforts
