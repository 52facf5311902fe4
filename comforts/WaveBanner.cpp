#include "comforts/WaveBanner.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace comforts {

void WaveBanner::reflect(engine::FieldVisitor& f) {
    f.field("spawner", spawner);
    f.field("banner", banner);
    f.field("title", title);
    f.field("next", next);
    f.field("showSeconds", showSeconds);
}

std::string WaveBanner::titleFor(int wave, int totalWaves) {
    return "Wave " + std::to_string(wave) + " of " + std::to_string(totalWaves);
}

std::string WaveBanner::nextFor(int wave) const {
    const battle::EnemySpawner& s = spawner.get();
    if (wave >= s.totalWaves || s.enemyPrefabs.empty()) return "Last wave";
    // Wave k uses entry k - 1, the later waves the last entry: the next wave is entry `wave`.
    const std::size_t entry = std::min<std::size_t>(std::size_t(wave), s.enemyPrefabs.size() - 1);
    const engine::GameObject* enemy = s.enemyPrefabs[entry].tryGet();
    return enemy ? "Next wave: " + enemy->name() : "Last wave";
}

void WaveBanner::onFrame() {
    const battle::EnemySpawner& s = spawner.get();
    // The wave the counter label names: announced with its first enemy, when the label turns,
    // not a spawn interval earlier when the spawner moves on.
    const int wave = s.labelledWave();
    if (wave != announced_ && wave >= 1 && wave <= s.totalWaves) {
        announced_ = wave;
        shownFor_ = 0;
        title->text = titleFor(wave, s.totalWaves);
        next->text = nextFor(wave);
    }
    // Up only while the battle runs: a frozen battle (a pick, the pause) has its own panel.
    const bool running = world().time().timeScale() > 0;
    const bool due = announced_ >= 1 && shownFor_ < showSeconds;
    banner.get().setActive(due && running);
    if (due) shownFor_ += world().time().frameTime();
}

void WaveBanner::onDeactivate() {
    if (engine::GameObject* b = banner.tryGet()) b->setActive(false);
}

}  // namespace comforts
