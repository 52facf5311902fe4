/*
 * A press fills in the ring and the text once and starts a countdown that onFrame runs down to
 * Hide. The figures are those at the moment of the press and do not follow later changes to the
 * turret.
 */
#include "comforts/RangeRing.h"

#include "battle/SplinterBullet.h"
#include "battle/TurretGun.h"
#include "battle/TurretSplinter.h"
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

// A press while the ring is up measures the range again and restarts the full countdown.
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
    // Zero or less means nothing is up, so Hide runs once for each showing.
    if (timeLeft <= 0) return;
    // Each engine frame is 1/speed of a paced step at fast-forward.
    timeLeft -=
        world().time().unscaledFrameTime() / static_cast<float>(GameSpeed::speedIn(world()));
    if (timeLeft <= 0) Hide();
}

// The object's name supplies only the wording; the turret's runtime type decides which firing
// description follows it.
std::string RangeRing::kindText() const {
    const battle::TurretFireCycle& t = turret.get();
    std::string kind = t.object().name();
    // "TankGun(Clone)" is the Gun.
    if (const auto clone = kind.find("(Clone)"); clone != std::string::npos) kind.erase(clone);
    // The length check keeps an object named just "Tank" from ending up with an empty kind.
    if (kind.starts_with("Tank") && kind.size() > 4) kind.erase(0, 4);
    if (const auto* gun = dynamic_cast<const battle::TurretGun*>(&t)) {
        // One barrel is counted without a check and each further firing point that is set adds
        // one, so both set make 3.
        const int barrels = 1 + int(bool(gun->firingPoint2)) + int(bool(gun->firingPoint3));
        return kind + ": each shot is " + std::to_string(barrels) + " shells";
    }
    if (dynamic_cast<const battle::TurretSplinter*>(&t)) {
        // The fragment count comes from the bullet prefab; without a prefab or a SplinterBullet on
        // it, the plain kind is returned.
        const engine::GameObject* shell = t.bulletPrefab.tryGet();
        const auto* splinter = shell ? shell->get<battle::SplinterBullet>() : nullptr;
        if (splinter)
            return kind + ": a hit bursts into up to " + std::to_string(splinter->splinterCount) +
                   " fragments";
    }
    return kind;
}

std::string RangeRing::statsText() const {
    const battle::TurretFireCycle& t = turret.get();
    return kindText() + "\nDamage " + engine::formatInt(t.gunDMG) + " \u00B7 " +
           engine::formatShort(t.bps) + " shots/s \u00B7 magazine " +
           engine::formatInt(t.shotsBeforeCooldown) + " \u00B7 cooldown " +
           engine::formatShort(t.cooldownTime) + " s";
}

}  // namespace comforts
