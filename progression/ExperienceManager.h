#pragma once
// Battle experience: counts the experience that kills give, shows it on a bar and raises the
// battle level whenever the experience reaches the current level's threshold. Every level-up
// opens the card-pick panel `StartPick`. Experience and level live in memory only; each
// battle (a fresh scene) starts at level 0.
//
// Every other behaviour reaches the manager through `ExperienceManager::instance`; kills pay
// into it as battle::RewardSink::experience.
#include <vector>

#include "battle/RewardSink.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace progression {

class ExperienceManager : public battle::RewardSink {
    ENGINE_COMPONENT(ExperienceManager)
  public:
    /// The single manager. Empty until a manager is created, and empty again once that
    /// manager's object is destroyed (a scene reload), so the next scene's manager takes over.
    static inline engine::Ref<ExperienceManager> instance;

    /// The experience bar; its value is the fraction of the current threshold (range 0..1).
    engine::Ref<engine::Slider> expSlider;
    /// Shows the level from the first level-up on; before that it keeps the scene's text.
    engine::Ref<engine::Text> levelText;
    /// The card-pick panel, activated on every level-up.
    engine::ObjectRef StartPick;
    /// Thresholds of levels 0, 1, 2...; the last entry serves every higher level.
    std::vector<int> maxExperience{10, 20, 30};
    /// Levels gained in this battle.
    int level = 0;
    /// Experience toward the next level.
    int currentExperience = 0;

    void reflect(engine::FieldVisitor& f) override;

    /// Registers as `instance` and as the kills' experience sink, or warns and stays
    /// unregistered when one is already set.
    void onCreate() override;
    /// A level-up cut short by the deactivation must not block the ones to come.
    void onDeactivate() override;

    /// Adds experience (a killed enemy's value), starts a level-up when the threshold is
    /// reached and animates the bar.
    void GainExperience(int amount);
    /// A killed enemy's experience.
    void receiveReward(int amount) override { GainExperience(amount); }

  private:
    void CheckExperienceOverflow();
    /// The threshold of the current level.
    int GetMaxExperienceForLevel() const;
    void UpdateExperienceBar();
    /// Fills the bar at once; on the next frame raises the level and opens the card pick.
    engine::Routine HandleLevelUp();
    /// Moves the bar to the current fraction over 0.1 s of game time.
    engine::Routine AnimateExperienceGain();

    /// A level-up has filled the bar and waits for its second step; gains in the meantime
    /// are only counted, and looked at again once that level-up is done.
    bool levelUpPending_ = false;
};

}  // namespace progression
