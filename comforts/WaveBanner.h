#pragma once
// Announces each wave as its first enemy comes and the wave label turns to it: "Wave 2 of 5"
// and what the wave after it brings ("Next
// wave: Saucer", "Last wave" on the final one), for a few seconds of game time, hidden while
// the battle is frozen, so the banner waits out a card pick or a pause instead of passing
// unseen behind it. Sits beside the
// battle's EnemySpawner and only reads it.
#include <string>

#include "battle/EnemySpawner.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Text.h"

namespace comforts {

class WaveBanner : public engine::Component {
    ENGINE_COMPONENT(WaveBanner)
  public:
    // --- designer values -----------------------------------------------------------------
    engine::Ref<battle::EnemySpawner> spawner;
    /// Shown while a wave is announced; starts hidden.
    engine::ObjectRef banner;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> next;
    /// Seconds of game time the banner stays up.
    float showSeconds = 2.5f;

    void reflect(engine::FieldVisitor& f) override;
    void onFrame() override;
    void onDeactivate() override;

    /// "Wave 2 of 5".
    static std::string titleFor(int wave, int totalWaves);
    /// The enemy template's name for the wave after `wave`, or "Last wave".
    std::string nextFor(int wave) const;

  private:
    int announced_ = 0;  // the wave last announced
    float shownFor_ = 0;
};

}  // namespace comforts
