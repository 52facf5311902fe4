#include "comforts/Register.h"

#include "comforts/CoolingStripes.h"
#include "comforts/CountUpText.h"
#include "comforts/EscapeCloses.h"
#include "comforts/FirstRunHint.h"
#include "comforts/GameSpeed.h"
#include "comforts/HintSequence.h"
#include "comforts/HullAlarm.h"
#include "comforts/LevelUpBanner.h"
#include "comforts/PlayNudge.h"
#include "comforts/PreferenceChoice.h"
#include "comforts/PreferenceStepper.h"
#include "comforts/PreferenceToggle.h"
#include "comforts/RangeRing.h"
#include "comforts/SaveFolderText.h"
#include "comforts/SaveReplayButton.h"
#include "comforts/SpinRefusal.h"
#include "comforts/WaveBanner.h"
#include "comforts/WheelTicks.h"

namespace comforts {

void registerBehaviours(engine::Registry& registry) {
    // Speed, settings, hints, a tank's reach, the striped cooling gauge, the wheel's ticks, the
    // wave banner, Play's nudge after a win.
    registry.add<GameSpeed>();
    registry.add<PreferenceToggle>();
    registry.add<PreferenceChoice>();
    registry.add<PreferenceStepper>();
    registry.add<SaveFolderText>();
    registry.add<SaveReplayButton>();
    registry.add<FirstRunHint>();
    registry.add<RangeRing>();
    registry.add<CoolingStripes>();
    registry.add<WheelTicks>();
    registry.add<WaveBanner>();
    registry.add<EscapeCloses>();
    registry.add<SpinRefusal>();
    registry.add<HintSequence>();
    registry.add<PlayNudge>();
    // What a battle feels like: the hull alarm, the level-up banner, the counting wallet.
    registry.add<HullAlarm>();
    registry.add<LevelUpBanner>();
    registry.add<CountUpText>();
}

}  // namespace comforts
