#include "comforts/RangeRing.h"

#include "comforts/GameSpeed.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace comforts {

void RangeRing::reflect(engine::FieldVisitor& f) {
    f.field("turret", turret);
    f.field("ring", ring);
    f.field("stats", stats);
    f.field("shownSeconds", shownSeconds);
    f.field("timeLeft", timeLeft);
}

void RangeRing::onPointerDown() {
    Show();
}

void RangeRing::Show() {
    const float diameter = 2 * turret->targetingRange;
    engine::Sprite& picture = ring.get();
    picture.size = {diameter, diameter};
    picture.object().setActive(true);
    if (engine::Text* line = stats.tryGet()) {
        line->text = statsText();
        line->object().setActive(true);
    }
    timeLeft = shownSeconds;
}

void RangeRing::Hide() {
    timeLeft = 0;
    ring->object().setActive(false);
    if (engine::Text* line = stats.tryGet()) line->object().setActive(false);
}

void RangeRing::onFrame() {
    if (timeLeft <= 0) return;
    // Each engine frame is 1/speed of a paced step at fast-forward.
    timeLeft -=
        world().time().unscaledFrameTime() / static_cast<float>(GameSpeed::speedIn(world()));
    if (timeLeft <= 0) Hide();
}

std::string RangeRing::statsText() const {
    const battle::TurretFireCycle& t = turret.get();
    return "DMG " + engine::formatInt(t.gunDMG) + " \u00B7 " + engine::formatFloat(t.bps) +
           "/s \u00B7 MAG " + engine::formatInt(t.shotsBeforeCooldown) + " \u00B7 CD " +
           engine::formatFloat(t.cooldownTime) + "s";
}

}  // namespace comforts
