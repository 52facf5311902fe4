/*
 * Adds the nine progression behaviour types to the registry the caller passes in, each named as a
 * template argument and so needing its header here. A new behaviour needs both an include and an
 * add line.
 */
#include "progression/Register.h"

#include "progression/CardManager.h"
#include "progression/CardPreview.h"
#include "progression/CardUI.h"
#include "progression/CardsUpgrades.h"
#include "progression/Display2Cards.h"
#include "progression/Display3Cards.h"
#include "progression/DisplayCards.h"
#include "progression/ExperienceManager.h"
#include "progression/GameSettings.h"

namespace progression {

void registerBehaviours(engine::Registry& registry) {
    registry.add<GameSettings>();
    registry.add<ExperienceManager>();
    registry.add<Display2Cards>();
    registry.add<Display3Cards>();
    registry.add<DisplayCards>();
    registry.add<CardManager>();
    registry.add<CardPreview>();
    registry.add<CardUI>();
    registry.add<CardsUpgrades>();
}

}  // namespace progression
