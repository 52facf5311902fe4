#pragma once
// Retry on the defeat screen: the scene is reloaded as "Back to menu" does (the battle number
// and the analytics stay as the defeat left them) and the reloaded menu presses its own Play,
// so the same battle starts again. The wish crosses the reload in a class-wide note of the
// world and the behaviour that made it; nothing is stored.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"

namespace engine {
class World;
}

namespace meta {

class BattleRetry : public engine::Component {
    ENGINE_COMPONENT(BattleRetry)
  public:
    engine::Ref<engine::Button> retryButton;
    /// The menu's Play.
    engine::Ref<engine::Button> playButton;

    void reflect(engine::FieldVisitor& f) override;
    /// Connects Retry.
    void onFirstFrame() override;
    /// After every first frame of the reloaded scene (Play's own listeners are connected by
    /// then): presses Play once when a retry was asked for.
    void onFrame() override;

    void Retry();

  private:
    // The world that asked, and the behaviour that asked: empty once its scene is gone, so
    // only the reloaded scene's BattleRetry answers.
    static inline const engine::World* retryIn_ = nullptr;
    static inline engine::Ref<BattleRetry> askedBy_;
};

}  // namespace meta
