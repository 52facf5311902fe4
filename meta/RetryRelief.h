#pragma once
// Eases a battle that keeps being lost. A loss pays too few coins to change the next attempt's
// odds much, so without help a campaign meets runs of defeats as long as chance makes them. The
// end screens (DefeatStreak) count the defeats in a row in the saved progress; on its creation
// (at scene load, before Play opens a set-up) this behaviour reads them and, for d of them:
//
//   hit points   x max(lowestShare, 1 - hitPointsPerDefeat * d), rounded, of every enemy
//                template the `spawners` list (each template once)
//
// The first attempt at a battle, and every attempt after a victory, plays as designed. The
// changes live in this scene load only: the next reload builds the templates afresh.
#include <vector>

#include "battle/EnemySpawner.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"

namespace meta {

class RetryRelief : public engine::Component {
    ENGINE_COMPONENT(RetryRelief)
  public:
    /// Every spawner of the scene: whichever battle Play opens, its enemies are eased.
    std::vector<engine::Ref<battle::EnemySpawner>> spawners;
    /// Share of the designed hit points taken off per defeat in a row.
    float hitPointsPerDefeat = 0.1f;
    /// The smallest share of the designed hit points the relief leaves.
    float lowestShare = 0.5f;
    /// What was applied (read on creation): the defeats in a row and the factor.
    int defeats = 0;
    float hitPointsFactor = 1;

    void reflect(engine::FieldVisitor& f) override;
    void onCreate() override;

    /// The hit points factor after `defeatsInARow` defeats; 1 for none.
    float hitPointsFactorFor(int defeatsInARow) const;

    /// The battle of this scene load ended: the stored count grows by one or goes back to 0.
    /// Only the first call of a scene load counts (a defeat screen shown again after a Resume,
    /// or after the victory screen, ends no further battle).
    void countDefeat();
    void countVictory();
    /// The stored count, as the next scene load will read it.
    int storedDefeats() const;

  private:
    void store(int defeatsInARow);

    bool counted_ = false;
};

}  // namespace meta
