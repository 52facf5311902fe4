/*
 * The first frame turns the counter's canvas position into a world point and starts a tween
 * towards it; the tween's completion announces the landing and removes the coin.
 */
#include "meta/Coin.h"

#include "engine/Bind.h"
#include "engine/Camera.h"
#include "engine/Errors.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/UiRect.h"
#include "meta/MetaEvents.h"

namespace meta {

namespace {
constexpr const char* kTargetPath = "Canvas/Target";
constexpr float kFlightSeconds = 0.7f;
}  // namespace

void Coin::onFirstFrame() {
    engine::GameObject& target = scene().require(kTargetPath);
    // The rectangle is not read; the call only demands that the target has one.
    target.require<engine::UiRect>();
    engine::Camera* camera = world().mainCamera();
    if (camera == nullptr) throw engine::MissingReference("no main camera for the coin's flight");

    // The target sits on the screen canvas in reference pixels; the coin flies in the world.
    engine::Vec3 onCanvas = target.position();
    engine::Vec2 screen = world().canvasToScreen(onCanvas.xy());
    // The target's own z picks the plane, so the flight ends at that depth.
    targetPosition = camera->screenToWorldOnPlane(screen, onCanvas.z);

    scene().tweens().moveTo(object(), targetPosition, kFlightSeconds, engine::Ease::InOutQuad,
                            engine::bindMethod(*this, &Coin::OnComplete));
}

void Coin::OnComplete() {
    // Posted while the coin still exists; destruction comes last.
    world().events().post(CoinLanded{});
    scene().destroy(object());
}

}  // namespace meta
