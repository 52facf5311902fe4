#include "battle/hpBase.h"

#include <algorithm>

#include "battle/BattleEvents.h"
#include "battle/Tags.h"
#include "battle/enemyBullet.h"
#include "battle/enemyHealth.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

namespace battle {

namespace {
constexpr float kShipPunchSeconds = 0.34f;
}

void hpBase::reflect(engine::FieldVisitor& f) {
    f.field("healthBase", healthBase);
    f.field("defeatScreen", defeatScreen);
    f.field("ship", ship);
    f.field("hitBase", hitBase);
    f.field("maxhealth", maxhealth);
}

void hpBase::onFirstFrame() {
    maxhealth = hitBase;
}

void hpBase::onFrame() {
    // Below zero the label reads 0, not the hit points from before the fatal hit.
    const int shown = std::max(hitBase, 0);
    healthBase->text = engine::formatInt(shown) + "/" + engine::formatInt(maxhealth);
}

void hpBase::onContactBegin(engine::Collider& other) {
    engine::GameObject& o = other.object();
    if (o.tag == kTagEnemyRocket) {
        if (auto* rocket = o.get<enemyHealth>()) {
            hitBase -= rocket->enemyDamage;
            rocket->vfxx();
            // A crash pays nothing: the enemy is removed without its death sequence.
            scene().destroy(o);
            world().events().post(RocketCrashed{rocket->enemyDamage});
            punchShip();
        }
    }
    if (o.tag == kTagEnemyBullet) {
        if (auto* shot = o.get<enemyBullet>()) {
            // The shot is left flying until its own lifetime ends.
            hitBase -= shot->enemyDamage;
            punchShip();
        }
    }
    if (hitBase <= 0) defeatScreen->setActive(true);
}

void hpBase::punchShip() {
    scene().tweens().punchScale(ship.get(), {-0.1f, -0.1f, -0.1f}, kShipPunchSeconds);
    world().events().post(BaseHit{});
}

}  // namespace battle
