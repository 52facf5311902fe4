#include "battle/RotateObject.h"

#include "engine/Scene.h"
#include "engine/Tween.h"

namespace battle {

void RotateObject::onFirstFrame() {
    // Each loop starts again from the rotation the object had when the tween began.
    scene().tweens().rotateByZ(object(), 360, rotationSpeed, engine::Ease::Linear, -1);
}

}  // namespace battle
