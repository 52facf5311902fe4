#pragma once
// Runs one battle: timed waves of enemies cloned at random points of the spawn area, the wave
// timer and wave counter labels, and the victory screen once the last wave has begun and no
// enemy is left near the spawner.
//
// Driven by its first frame (the start sequence) and its frame tick (the victory check); the
// waves themselves run in timed routines. It keeps no list of its enemies: it sees them only
// through the physics layers of `enemyMask`. A read past `waveDurations` or `spawnIntervals`
// ends the routine that makes it (one warning line); that is how spawning stops after the last
// wave when the lists hold exactly `totalWaves` entries.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Reflect.h"
#include "engine/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"

namespace battle {

class EnemySpawner : public engine::Component {
    ENGINE_COMPONENT(EnemySpawner)
  public:
    /// Enemy template per wave (wave k uses entry k-1; later waves use the last entry).
    std::vector<engine::ObjectRef> enemyPrefabs;
    /// Only its world axis-aligned box is used.
    engine::Ref<engine::BoxCollider> spawnArea;
    /// Seconds between two enemies, per wave.
    std::vector<float> spawnIntervals{5, 3};
    int totalWaves = 15;
    /// Minimum length of each wave, seconds.
    std::vector<float> waveDurations{3, 8};
    engine::Ref<engine::Text> waveTimerText;
    engine::Ref<engine::Text> waveNumberText;
    engine::ObjectRef victoryscreen;
    /// The layers of the enemies' colliders.
    engine::LayerMask enemyMask;
    /// Radius of the victory check circle around the spawner, world units.
    float checkRadius = 13;
    /// Remaining seconds of the current wave, recomputed every frame; negative between the end
    /// of a wave's duration and the pass that advances the wave.
    float waveTimeLeft = 0;
    /// Counted from 1 after the first frame; totalWaves + 1 once every wave is over.
    int currentWave = 0;
    /// Game time at which the current wave began.
    float currentWaveStartTime = 0;

    void reflect(engine::FieldVisitor& f) override;

    /// The start sequence: wave 1 begins, the first enemy is made, the three routines start.
    void onFirstFrame() override;
    /// The victory check.
    void onFrame() override;
    void onDeactivate() override;

    /// Clones the current wave's template at a random point of the spawn area, turned by 90
    /// degrees about z.
    void SpawnEnemy();

    /// The wave the counter label shows (0 before it is first written): the wave of the latest
    /// enemy made. It lags `currentWave` from the pass that ends a wave until the next wave's
    /// first enemy, one spawn interval later, so a figure shown beside the label reads this.
    int labelledWave() const { return labelledWave_; }

  private:
    engine::Routine SpawnEnemies();
    engine::Routine UpdateWaveTimeLeft();
    engine::Routine UpdateWaveTimerText();
    engine::Routine ShowVictoryScreenAfterDelay(float delay);

    bool victoryConditionHolds() const;
    void writeWaveTimer(float secondsLeft);

    /// A victory routine is waiting; the check starts no other until it is done.
    bool victoryWaiting_ = false;
    int labelledWave_ = 0;
};

}  // namespace battle
