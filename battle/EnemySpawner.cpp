/*
 * Turns elapsed game time into waves. The first frame sets the wave number and its start time,
 * then starts three routines: one makes enemies and advances the wave, one recomputes the time
 * left from that shared state, and one copies the result to the label. Separately, the frame tick
 * watches for victory. Wave numbers count from 1, list entries from 0.
 */
#include "battle/EnemySpawner.h"

#include "battle/BattleEvents.h"
#include "battle/WaveTimerText.h"
#include "engine/Errors.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace battle {

void EnemySpawner::reflect(engine::FieldVisitor& f) {
    f.field("enemyPrefabs", enemyPrefabs);
    f.field("spawnArea", spawnArea);
    f.field("spawnIntervals", spawnIntervals);
    f.field("totalWaves", totalWaves);
    f.field("waveDurations", waveDurations);
    f.field("waveTimerText", waveTimerText);
    f.field("waveNumberText", waveNumberText);
    f.field("victoryscreen", victoryscreen);
    f.field("enemyMask", enemyMask);
    f.field("checkRadius", checkRadius);
    f.field("waveTimeLeft", waveTimeLeft);
    f.field("currentWave", currentWave);
    f.field("currentWaveStartTime", currentWaveStartTime);
}

void EnemySpawner::onFirstFrame() {
    // Must come before the spawn and the routines: they index their lists from currentWave - 1,
    // which would be -1 at the field's default of 0.
    currentWave = 1;
    currentWaveStartTime = world().time().now();
    SpawnEnemy();
    startRoutine(SpawnEnemies());
    startRoutine(UpdateWaveTimeLeft());
    startRoutine(UpdateWaveTimerText());
}

void EnemySpawner::onFrame() {
    // One waiting routine is enough: the screen still comes 2 s after the first passing frame.
    if (!victoryWaiting_ && victoryConditionHolds()) startRoutine(ShowVictoryScreenAfterDelay(2));
}

void EnemySpawner::onDeactivate() {
    // Deactivation ends the waiting routine; a later activation must be able to start another.
    victoryWaiting_ = false;
}

void EnemySpawner::SpawnEnemy() {
    const engine::Aabb box = spawnArea->bounds();
    engine::Random& random = world().random();
    const float x = random.range(box.min.x, box.max.x);
    const float y = random.range(box.min.y, box.max.y);
    const long long wave = currentWave - 1;
    const long long count = static_cast<long long>(enemyPrefabs.size());
    // With 3 templates, wave 2 uses entry 1 and wave 5 is held at entry 2.
    const long long index = wave < count ? wave : count - 1;
    const engine::GameObject& prefab = engine::at(enemyPrefabs, index, "enemyPrefabs").get();
    scene().clone(prefab, {x, y, 0}, engine::Quat::aroundZ(90));
    world().events().post(EnemySpawned{});
}

engine::Routine EnemySpawner::SpawnEnemies() {
    for (bool firstPass = true;; firstPass = false) {
        // The first pass makes no enemy because onFirstFrame has just made one.
        if (!firstPass) SpawnEnemy();
        if (currentWave > totalWaves) co_return;
        const float now = world().time().now();
        const float duration = engine::at(waveDurations, currentWave - 1, "waveDurations");
        writeWaveTimer(duration - (now - currentWaveStartTime));
        waveNumberText->text =
            "Wave " + engine::formatInt(currentWave) + "/" + engine::formatInt(totalWaves);
        labelledWave_ = currentWave;
        // A wave can end only on a pass, so its duration is stretched to the next one: with a
        // duration of 8 and an interval of 3, passes come about 3, 6 and 9 seconds in, and the
        // wave ends at 9.
        if (now - currentWaveStartTime >= duration) {
            ++currentWave;
            currentWaveStartTime = now;
        }
        // Read after the possible advance, so the pause before a new wave's first enemy is already
        // the new wave's interval.
        const float interval = engine::at(spawnIntervals, currentWave - 1, "spawnIntervals");
        co_await engine::waitSeconds(interval);
    }
}

engine::Routine EnemySpawner::UpdateWaveTimeLeft() {
    for (;;) {
        const float duration = engine::at(waveDurations, currentWave - 1, "waveDurations");
        waveTimeLeft = duration - (world().time().now() - currentWaveStartTime);
        co_await engine::nextFrame();
    }
}

engine::Routine EnemySpawner::UpdateWaveTimerText() {
    for (;;) {
        // Shows the value last stored by UpdateWaveTimeLeft; between two writes the label stands
        // still while waveTimeLeft runs on.
        writeWaveTimer(waveTimeLeft);
        co_await engine::waitSeconds(1);
    }
}

engine::Routine EnemySpawner::ShowVictoryScreenAfterDelay(float delay) {
    if (!victoryConditionHolds()) co_return;
    victoryWaiting_ = true;
    // The condition is tested before this wait only; an enemy entering the circle during the delay
    // does not cancel the screen.
    co_await engine::waitSeconds(delay);
    // Cleared before the activation so that a missing screen cannot block later checks.
    victoryWaiting_ = false;
    victoryscreen->setActive(true);
    world().events().post(BattleWon{});
}

bool EnemySpawner::victoryConditionHolds() const {
    // The wave count first: the circle query costs far more and only the last wave needs it.
    if (currentWave < totalWaves) return false;
    return !scene().physics().anyInCircle(object().position().xy(), checkRadius, enemyMask);
}

void EnemySpawner::writeWaveTimer(float secondsLeft) {
    waveTimerText->text = formatWaveTimer(secondsLeft);
}

}  // namespace battle
