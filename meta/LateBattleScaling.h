#pragma once
// Keeps the battles beyond the last designed one a challenge. Every battle number from
// `fromBattle` on opens the same set-ups, so on its creation (when Play opens the set-up, before
// any spawner's first frame) this behaviour reads the stored battle number and, for n battles
// past `fromBattle`:
//
//   hit points   x (1 + hitPointsPerBattle * n), rounded, of every enemy template the
//                `spawners` list (each template once, however many spawners share it)
//   enemies      spawn intervals of those spawners divided by (1 + enemiesPerBattle * n),
//                with n counted no further than `enemiesGrowUntilBattle` when that is set
//
// A straight line (the scene's steps and what they give at battles 11, 15 and 20 are in
// assets/scenes/battles/battle10.json). The enemy rate may stop growing: enemies that no tank
// can stop take a fixed share of the hull each, so a rate of them that grew for ever would
// make every battle past some number lost whatever the player's upgrades, while hit points
// are answered by upgrades. At `fromBattle` and below nothing changes. The changes
// live in this scene only: the next reload builds the templates afresh.
#include <vector>

#include "battle/EnemySpawner.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"

namespace meta {

class LateBattleScaling : public engine::Component {
    ENGINE_COMPONENT(LateBattleScaling)
  public:
    /// The spawners of the battle, every set-up that the battle number opens.
    std::vector<engine::Ref<battle::EnemySpawner>> spawners;
    /// The battle number at which the set-ups play as designed.
    int fromBattle = 10;
    /// Share of the designed hit points added per battle past `fromBattle`.
    float hitPointsPerBattle = 0.07f;
    /// Share of the designed enemy rate added per battle past `fromBattle`.
    float enemiesPerBattle = 0.035f;
    /// The last battle whose enemy rate is higher than the one before; 0 for no such battle
    /// (the rate grows with every battle).
    int enemiesGrowUntilBattle = 0;
    /// What was applied (read on creation): the stored battle number and the two factors.
    int battle = 0;
    float hitPointsFactor = 1;
    float enemiesFactor = 1;

    void reflect(engine::FieldVisitor& f) override;
    void onCreate() override;

    /// The factors for a battle number; 1 at `fromBattle` and below.
    float hitPointsFactorFor(int battleNumber) const;
    float enemiesFactorFor(int battleNumber) const;

  private:
    void scaleIntervals();
};

}  // namespace meta
