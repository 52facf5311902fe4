/*
 * Makes the listed behaviour types known to the engine's registry, one add call for each type. The
 * calls name types and pass no objects, so no behaviour is set up here with scene values; the
 * registry handed in by the caller is filled in place. A new entry takes two edits, the include
 * that declares the class and its add line.
 */
#include "meta/Register.h"

#include "meta/BattleRetry.h"
#include "meta/BattleSummary.h"
#include "meta/BattleTally.h"
#include "meta/ClickSwitch.h"
#include "meta/Coin.h"
#include "meta/CoinFortune.h"
#include "meta/CoinMaster.h"
#include "meta/DefeatScreen.h"
#include "meta/DefeatStreak.h"
#include "meta/LateBattleScaling.h"
#include "meta/LevelsManager.h"
#include "meta/PauseControl.h"
#include "meta/PauseMenu.h"
#include "meta/PlayerNotice.h"
#include "meta/RetryRelief.h"
#include "meta/RowLayout.h"
#include "meta/SocialInit.h"
#include "meta/SpinButton.h"
#include "meta/WheelOfFortune.h"

namespace meta {

void registerBehaviours(engine::Registry& registry) {
    registry.add<CoinMaster>();
    registry.add<BattleRetry>();
    registry.add<BattleSummary>();
    registry.add<BattleTally>();
    registry.add<Coin>();
    registry.add<CoinFortune>();
    registry.add<WheelOfFortune>();
    registry.add<SpinButton>();
    registry.add<LevelsManager>();
    registry.add<LateBattleScaling>();
    registry.add<RetryRelief>();
    registry.add<DefeatStreak>();
    registry.add<PauseMenu>();
    registry.add<DefeatScreen>();
    registry.add<PauseControl>();
    registry.add<SocialInit>();
    registry.add<PlayerNotice>();
    // Scene plumbing: screen switches and the card row.
    registry.add<ClickSwitch>();
    registry.add<RowLayout>();
}

}  // namespace meta
