#include "meta/Register.h"

#include "meta/ClickSwitch.h"
#include "meta/Coin.h"
#include "meta/CoinFortune.h"
#include "meta/CoinMaster.h"
#include "meta/CoolingStripes.h"
#include "meta/CountUpText.h"
#include "meta/DefeatScreen.h"
#include "meta/FirstRunHint.h"
#include "meta/GameSpeed.h"
#include "meta/HullAlarm.h"
#include "meta/LateBattleScaling.h"
#include "meta/LevelUpBanner.h"
#include "meta/LevelsManager.h"
#include "meta/PauseControl.h"
#include "meta/PauseMenu.h"
#include "meta/PlayerNotice.h"
#include "meta/PreferenceChoice.h"
#include "meta/PreferenceStepper.h"
#include "meta/PreferenceToggle.h"
#include "meta/RangeRing.h"
#include "meta/RowLayout.h"
#include "meta/SaveFolderText.h"
#include "meta/SocialInit.h"
#include "meta/SpinButton.h"
#include "meta/WheelOfFortune.h"
#include "meta/WheelTicks.h"

namespace meta {

void registerBehaviours(engine::Registry& registry) {
    registry.add<CoinMaster>();
    registry.add<Coin>();
    registry.add<CoinFortune>();
    registry.add<WheelOfFortune>();
    registry.add<SpinButton>();
    registry.add<LevelsManager>();
    registry.add<LateBattleScaling>();
    // What the player feels: the hull alarm, the level-up banner, the counting wallet.
    registry.add<HullAlarm>();
    registry.add<LevelUpBanner>();
    registry.add<CountUpText>();
    registry.add<PauseMenu>();
    registry.add<DefeatScreen>();
    registry.add<PauseControl>();
    registry.add<SocialInit>();
    registry.add<PlayerNotice>();
    // Scene plumbing: screen switches and the card row.
    registry.add<ClickSwitch>();
    registry.add<RowLayout>();
    // Player comforts: speed, settings, hints, a tank's reach, the striped cooling gauge.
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

}  // namespace meta
