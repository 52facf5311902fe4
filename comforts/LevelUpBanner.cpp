/*
 * Each activation reads the level once, hides both objects, then shows them again only for a level
 * of 1 or more. A missing experience manager counts as level 0.
 */
#include "comforts/LevelUpBanner.h"

#include "engine/Format.h"
#include "engine/GameObject.h"
#include "progression/ExperienceManager.h"

namespace comforts {

void LevelUpBanner::reflect(engine::FieldVisitor& f) {
    f.field("flash", flash);
    f.field("banner", banner);
    f.field("label", label);
    f.field("prefix", prefix);
}

void LevelUpBanner::onActivate() {
    const auto* experience = progression::ExperienceManager::instance.tryGet();
    const int level = experience ? experience->level : 0;
    // Hidden first, so the early return leaves nothing up from before.
    flash->setActive(false);
    banner->setActive(false);
    if (level < 1) return;
    label->text = prefix + engine::formatInt(level);
    flash->setActive(true);
    banner->setActive(true);
}

}  // namespace comforts
