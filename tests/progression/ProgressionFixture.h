/*
 * Builds the whole set-up inside one buildScene callback, then finds its parts again by name
 * instead of keeping references. The names given at creation are therefore a contract: panel(),
 * roster(), cardShelf() and upgradeCard() search for exactly those strings. The kind tables and
 * the upgrade lists are parallel, so one index has to mean the same kind in each of them. A test
 * calls buildRoster first, passing any objects of its own through the callback, and uses the
 * accessors afterwards.
 */
#pragma once
// A battle set-up built in code for the progression tests: the roster on "PickManager", the
// card-pick panel "StartPick" (plain, or with a display variant and candidate cards), four
// deployment points, the four tank templates with their turrets, the two effect templates and
// 17 upgrade cards per kind. Card i of a kind is titled "<Kind> i".
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "battle/Turret.h"
#include "battle/TurretGun.h"
#include "battle/TurretLaser.h"
#include "battle/TurretSplinter.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/CardManager.h"
#include "progression/CardUI.h"
#include "progression/GameSettings.h"
#include "progression/ProgressKeys.h"
#include "tests/support/WorldFixture.h"

namespace progression_test {

using progression::TankKind;

// Must follow the numeric order of TankKind, because kindName() indexes it with the enum value.
// buildRoster also pairs entry k with upgrade list k.
inline constexpr std::array<const char*, 4> kKindNames{"Shooter", "Laser", "Gun", "Splinter"};
inline constexpr std::array<engine::Vec3, 4> kPointPositions{
    engine::Vec3{-3, -5, 0}, engine::Vec3{-1, -5, 0}, engine::Vec3{1, -5, 0},
    engine::Vec3{3, -5, 0}};
// Valid card indices are 0 to 16.
inline constexpr int kCardsPerKind = 17;

// The kind's value must lie in 0 to 3; the index is not checked.
inline const char* kindName(TankKind kind) {
    return kKindNames[static_cast<int>(kind)];
}

class ProgressionFixture : public testing_support::WorldFixture {
  protected:
    /// Extra building after the roster is in place (its fields may be changed there too).
    using Extra = std::function<void(engine::Scene&, progression::GameSettings&)>;

    // Call once per test before any accessor, since they all look for objects created here.
    void buildRoster(Extra extra = {}) {
        // `extra` is captured by value, so the callback owns its copy however long buildScene
        // keeps it.
        buildScene([extra](engine::Scene& s) {
            engine::GameObject& panel = s.create("StartPick");
            // Closed from the start, so that a display added by `extra` makes no pick until the
            // test activates the panel.
            panel.setActive(false);
            engine::GameObject& pick = s.create("PickManager");
            auto& roster = pick.add<progression::GameSettings>();
            roster.StartPick = panel.ref();
            // Pointers to the four separate fields let one loop fill them: i = 0 creates "Point1"
            // at (-3, -5, 0) and stores it in spawn_point_1.
            std::array<engine::ObjectRef*, 4> points{&roster.spawn_point_1, &roster.spawn_point_2,
                                                     &roster.spawn_point_3, &roster.spawn_point_4};
            for (int i = 0; i < 4; ++i) {
                engine::GameObject& point = s.create("Point" + std::to_string(i + 1));
                point.setPosition(kPointPositions[static_cast<std::size_t>(i)]);
                *points[static_cast<std::size_t>(i)] = point.ref();
            }
            roster.vfx = s.createTemplate("UpgradeVfx").ref();
            roster.vfx2 = s.createTemplate("DeployVfx").ref();
            // Each template carries the turret type of its kind, which is what a test later reads
            // on the deployed clone.
            roster.Tank1 = tankTemplate<battle::Turret>(s, "TankShooter");
            roster.Tank2 = tankTemplate<battle::TurretLaser>(s, "TankLaser");
            roster.Tank3 = tankTemplate<battle::TurretGun>(s, "TankGun");
            roster.Tank4 = tankTemplate<battle::TurretSplinter>(s, "TankSplinter");

            // The cards hang under an inactive parent, so they are data for the roster and not
            // active objects in the scene.
            engine::GameObject& cardShelf = s.create("UpgradeCards");
            cardShelf.setActive(false);
            // Same order as kKindNames: k selects both the title prefix and the list, so swapping
            // entries here would file cards under the wrong kind.
            std::array<std::vector<engine::ObjectRef>*, 4> lists{
                &roster.cardsShooterUpgrades, &roster.cardsLazerUpgrades, &roster.cardsGunUpgrades,
                &roster.cardsSplinterUpgrades};
            for (int k = 0; k < 4; ++k) {
                auto& list = *lists[static_cast<std::size_t>(k)];
                // Drops any entries the list started with, so that position i holds card i.
                list.clear();
                for (int i = 0; i < kCardsPerKind; ++i) {
                    // For k = 2 and i = 5 the title is "Gun 5" and the description "upgrade Gun
                    // 5"; the offer tests compare against these strings.
                    const std::string title = std::string(kKindNames[static_cast<std::size_t>(k)]) +
                                              " " + std::to_string(i);
                    engine::GameObject& card = s.create(title, &cardShelf);
                    auto& data = card.add<progression::CardUI>();
                    data.cardName = title;
                    data.cardDescription = "upgrade " + title;
                    list.push_back(card.ref());
                }
            }
            // Runs last, when the panel, points, templates and card lists are all set, so it may
            // use or replace any of them. An empty std::function would throw if called, hence the
            // test.
            if (extra) extra(s, roster);
        });
    }

    progression::GameSettings& roster() {
        return scene().require("PickManager").require<progression::GameSettings>();
    }
    // Walks the roots without looking at their active state, so the panel is found both open and
    // closed.
    engine::GameObject& panel() {
        for (auto& root : scene().roots())
            if (root->name() == "StartPick") return *root;
        throw std::runtime_error("no StartPick");
    }
    /// The CardUI of upgrade card `index` of a kind.
    progression::CardUI& upgradeCard(TankKind kind, int index) {
        // Rebuilds the title made in buildRoster. The child found is dereferenced directly, so
        // `index` must be below kCardsPerKind.
        const std::string name = std::string(kindName(kind)) + " " + std::to_string(index);
        return cardShelf().child(name)->require<progression::CardUI>();
    }
    /// Scene roots with this name that are still live (clones are roots).
    std::vector<engine::GameObject*> rootsNamed(const std::string& name) {
        std::vector<engine::GameObject*> found;
        // A root whose destruction was requested can still be in this list, so it is filtered out
        // and not counted as live.
        for (auto& root : scene().roots())
            if (root->name() == name && !root->destroyRequested()) found.push_back(root.get());
        return found;
    }
    int countNamed(const std::string& name) { return static_cast<int>(rootsNamed(name).size()); }

    engine::GameObject& deployed(TankKind kind) {
        return scene().require(progression::GameSettings::cloneName(kind));
    }

  private:
    template <class T>
    static engine::ObjectRef tankTemplate(engine::Scene& s, const char* name) {
        engine::GameObject& t = s.createTemplate(name);
        t.add<T>();
        return t.ref();
    }
    engine::GameObject& cardShelf() {
        for (auto& root : scene().roots())
            if (root->name() == "UpgradeCards") return *root;
        throw std::runtime_error("no UpgradeCards");
    }
};

/// A candidate card under `parent` (inactive), standing for `kind`, with its two labels and
/// its button on child objects.
inline progression::CardManager& addCandidate(engine::Scene& s, engine::GameObject& parent,
                                              const std::string& name, TankKind kind,
                                              engine::GameObject& pickManager) {
    engine::GameObject& card = s.create(name, &parent);
    // Hidden before the behaviours are added; the display on the panel decides which candidates to
    // activate.
    card.setActive(false);
    auto& title = s.create("Title", &card).add<engine::Text>();
    auto& description = s.create("Description", &card).add<engine::Text>();
    auto& button = card.add<engine::Button>();
    auto& manager = card.add<progression::CardManager>();
    manager.ManagerSettings = pickManager.ref();
    manager.cardName = title;
    manager.cardDescription = description;
    manager.button = button;
    // Exactly one of the four flags ends up true, and CardPick::kindOf() reads the kind back from
    // them.
    manager.Shooter = kind == TankKind::Shooter;
    manager.Laser = kind == TankKind::Laser;
    manager.Gun = kind == TankKind::Gun;
    manager.Splinter = kind == TankKind::Splinter;
    return manager;
}

}  // namespace progression_test
