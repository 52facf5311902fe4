#pragma once
// The moment of a level-up: when the card pick opens on a level-up (this object is a child of
// the pick panel, so it is activated with it), a short white `flash` covers the screen and the
// `banner` shows `label` = `prefix` followed by the new level. When the pick opens at the start
// of a battle (level 0) neither shows. Both carry a FadeAway on unscaled time, since the battle
// stands still while the cards are up; the pick's own timing is untouched.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Text.h"

namespace comforts {

class LevelUpBanner : public engine::Component {
    ENGINE_COMPONENT(LevelUpBanner)
  public:
    engine::ObjectRef flash;
    engine::ObjectRef banner;
    engine::Ref<engine::Text> label;
    std::string prefix = "LEVEL ";

    void reflect(engine::FieldVisitor& f) override;
    void onActivate() override;
};

}  // namespace comforts
