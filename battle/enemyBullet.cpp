/*
 * Moves the shot straight down by speed times frame time on each frame, while a removal scheduled
 * on the first frame ends it after kLifetime seconds.
 */
#include "battle/enemyBullet.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace battle {

void enemyBullet::reflect(engine::FieldVisitor& f) {
    f.field("enemyDamage", enemyDamage);
    f.field("speed", speed);
}

void enemyBullet::onFirstFrame() {
    scene().destroy(object(), kLifetime);
}

void enemyBullet::onFrame() {
    const engine::Vec3 down{0, -1, 0};
    object().setPosition(object().position() +
                         down * static_cast<float>(speed) * world().time().frameTime());
}

}  // namespace battle
