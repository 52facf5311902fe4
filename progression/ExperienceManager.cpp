#include "progression/ExperienceManager.h"

#include <algorithm>
#include <string>

#include "engine/Errors.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "progression/ProgressionEvents.h"

namespace progression {

void ExperienceManager::reflect(engine::FieldVisitor& f) {
    f.field("expSlider", expSlider);
    f.field("levelText", levelText);
    f.field("StartPick", StartPick);
    f.field("maxExperience", maxExperience);
    f.field("level", level);
    f.field("currentExperience", currentExperience);
}

void ExperienceManager::onCreate() {
    if (instance) {
        world().log().warn("Найдено более одного экземпляра ExperienceManager!");
        return;
    }
    instance = this;
    battle::RewardSink::experience = this;
}

void ExperienceManager::onDeactivate() {
    levelUpPending_ = false;
}

void ExperienceManager::GainExperience(int amount) {
    currentExperience += amount;
    CheckExperienceOverflow();
    UpdateExperienceBar();
}

void ExperienceManager::CheckExperienceOverflow() {
    // While a level-up waits for its second step the experience stands at the threshold;
    // starting another one there would take two levels for one and lose the new gain.
    if (levelUpPending_) return;
    if (currentExperience >= GetMaxExperienceForLevel()) startRoutine(HandleLevelUp());
}

int ExperienceManager::GetMaxExperienceForLevel() const {
    const long long last = static_cast<long long>(maxExperience.size()) - 1;
    return engine::at(maxExperience, std::min<long long>(level, last), "maxExperience");
}

void ExperienceManager::UpdateExperienceBar() {
    startRoutine(AnimateExperienceGain());
    if (level >= 1) levelText->text = engine::formatInt(level);
}

engine::Routine ExperienceManager::HandleLevelUp() {
    levelUpPending_ = true;
    // The bar fills exactly: experience above the threshold at this moment is dropped.
    currentExperience = GetMaxExperienceForLevel();
    UpdateExperienceBar();
    co_await engine::waitSeconds(0);

    levelUpPending_ = false;
    // Gains that came in while waiting stay above the (unchanged) threshold and carry over.
    currentExperience -= GetMaxExperienceForLevel();
    level += 1;
    world().events().post(LevelUp{level});
    world().log().info("Уровень повышен! Текущий уровень: " + std::to_string(level));
    UpdateExperienceBar();
    StartPick.get().setActive(true);
    CheckExperienceOverflow();
}

engine::Routine ExperienceManager::AnimateExperienceGain() {
    float elapsed = 0;
    const float duration = 0.1f;
    const float start = expSlider->value();
    const float end =
        static_cast<float>(currentExperience) / static_cast<float>(GetMaxExperienceForLevel());
    while (elapsed < duration) {
        elapsed += world().time().frameTime();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        expSlider->setValue(start + t * (end - start));
        co_await engine::nextFrame();
    }
    expSlider->setValue(end);
}

}  // namespace progression
