#include "comforts/Register.h"

#include "comforts/CoolingStripes.h"
#include "comforts/FirstRunHint.h"
#include "comforts/GameSpeed.h"
#include "comforts/PreferenceChoice.h"
#include "comforts/PreferenceStepper.h"
#include "comforts/PreferenceToggle.h"
#include "comforts/RangeRing.h"
#include "comforts/SaveFolderText.h"
#include "comforts/WheelTicks.h"

namespace comforts {

void registerBehaviours(engine::Registry& registry) {
    // Speed, settings, hints, a tank's reach, the striped cooling gauge, the wheel's ticks.
    registry.add<GameSpeed>();
    registry.add<PreferenceToggle>();
    registry.add<PreferenceChoice>();
    registry.add<PreferenceStepper>();
    registry.add<SaveFolderText>();
    registry.add<FirstRunHint>();
    registry.add<RangeRing>();
    registry.add<CoolingStripes>();
    registry.add<WheelTicks>();
}

}  // namespace comforts
