// The game's own scenes (assets/scenes): every scene file loads through the real loader and
// registry, the default scene idles in the menu without a warning, every battle can be opened
// and played from the menu, a new player wins battle 1, and the data keeps the promises the
// behaviours rely on (card lists, prize lists, the wheel's segments, the tanks' reach).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/Registration.h"
#include "app/core/SettingsFile.h"
#include "battle/EnemySpawner.h"
#include "battle/SplinterBullet.h"
#include "battle/TurretFireCycle.h"
#include "engine/Input.h"
#include "engine/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Dump.h"
#include "engine/scene/ParsedScene.h"
#include "engine/scene/SceneAssembler.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/CoinFortune.h"
#include "meta/CoinMaster.h"
#include "meta/WheelOfFortune.h"
#include "progression/CardUI.h"
#include "progression/CardsUpgrades.h"
#include "progression/GameSettings.h"
#include "tests/app/GameSceneFixture.h"
#include "tests/support/WorldFixture.h"

namespace {

using app_test::GameScene;
using app_test::kAssets;
using app_test::sceneFiles;
namespace fs = std::filesystem;

// --- loading and the menu -------------------------------------------------------------------

TEST_F(GameScene, EverySceneFileLoadsThroughTheGamesLoader) {
    const std::vector<fs::path> files = sceneFiles();
    // With an empty list the loop would pass without having loaded anything.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        // Catching inside the loop turns a broken scene into a failure of that file alone, and the
        // remaining files are still tried, so one run reports them all.
        try {
            loadFile(file);
        } catch (const engine::SceneError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

/// Every object of `scene` the references of its behaviours lead to, with the field naming
/// them, when that object is not the scene's own.
class ForeignReferences final : public engine::FieldVisitor {
  public:
    // Only a reference to the scene is kept, so the scene must outlive the visitor.
    explicit ForeignReferences(const engine::Scene& scene) : scene_(scene) {}
    // One entry for each foreign reference, in the form path:type.field. It must stay empty for a
    // scene that stands on its own.
    std::vector<std::string> found;
    // The object and behaviour being visited. The visitor is told only field names, so
    // collectForeign sets this before each reflect call.
    std::string at;

    // Plain values can't lead to an object, so the overrides from here to the float list do
    // nothing.
    void field(const char*, int&) override {}
    void field(const char*, float&) override {}
    void field(const char*, bool&) override {}
    void field(const char*, std::string&) override {}
    void field(const char*, engine::Color&) override {}
    void field(const char*, engine::Vec2&) override {}
    void field(const char*, engine::Vec3&) override {}
    void field(const char*, engine::LayerMask&) override {}
    void field(const char*, std::vector<int>&) override {}
    void field(const char*, std::vector<float>&) override {}
    void field(const char* name, engine::ObjectRef& v) override { check(name, v.tryGet()); }
    // A component has no scene of its own to compare here, so the object that owns it is checked
    // in its place.
    void field(const char* name, engine::ComponentRefBase& v) override {
        check(name, v.owner().tryGet());
    }
    void field(const char* name, std::vector<engine::ObjectRef>& v) override {
        for (const auto& r : v)
            check(name, r.tryGet());
    }
    // Entries of a list are reported under the list's field name, without their index.
    void field(const char* name, engine::RefListBase& v) override {
        for (std::size_t i = 0; i < v.size(); ++i)
            check(name, v.at(i).owner().tryGet());
    }

  private:
    void check(const char* name, const engine::GameObject* target) {
        // An unset reference is no fault and is skipped. Scenes are compared by address: two
        // builds of one file have the same name and content, and only the address tells them
        // apart.
        if (target && &target->scene() != &scene_) found.push_back(at + "." + name);
    }
    const engine::Scene& scene_;
};

// Walks the object and its whole subtree. The visitor gathers across calls, so one visitor can
// serve all the roots and templates of a scene.
void collectForeign(engine::GameObject& object, ForeignReferences& visitor) {
    for (const auto& c : object.components()) {
        visitor.at = object.path() + ":" + c->typeName();
        c->reflect(visitor);
    }
    for (const auto& child : object.children())
        collectForeign(*child, visitor);
}

// For each file the reference is a scene assembled straight from disk. The file is then parsed
// once and built twice, and both builds must dump to the same text and refer to nothing outside
// themselves.
TEST_F(GameScene, AReloadBuildsFromTheParsedFilesWhatReadingThemAgainWouldBuild) {
    const engine::Registry registry = app::makeGameRegistry();
    for (const fs::path& file : sceneFiles()) {
        SCOPED_TRACE(file.string());
        engine::Scene assembled(*world, file.stem().string());
        engine::SceneAssembler(registry,
                               engine::SceneSources::fromFile(file.string(), kAssets.string()))
            .build(assembled);
        const std::string fresh = engine::dumpScene(assembled).dump(1);
        // The first build is kept and copied, the next ones copy it again.
        const engine::ParsedScene parsed = loader().parseFile(file.string());
        for (int build = 0; build < 2; ++build) {
            // The scene ends with its round of the loop, so the second build can't lean on objects
            // of the first: a reference into them would outlive its target.
            engine::Scene scene(*world, file.stem().string());
            parsed.build(scene);
            EXPECT_EQ(engine::dumpScene(scene).dump(1), fresh) << "build " << build;
            ForeignReferences foreign(scene);
            // Templates and roots are separate lists, and a template can hold a stray reference as
            // well as a placed object can, so both are walked.
            for (const auto& root : scene.templates())
                collectForeign(*root, foreign);
            for (const auto& root : scene.roots())
                collectForeign(*root, foreign);
            EXPECT_EQ(foreign.found, std::vector<std::string>{}) << "build " << build;
        }
        // Two nearly empty dumps would also be equal; the size shows that the comparison had a
        // full scene to work on.
        if (file.filename() == "main.json") {
            EXPECT_GT(fresh.size(), 100000u) << "the whole scene, templates and all";
        }
    }
}

TEST_F(GameScene, TheMenuIdlesWithoutAWarningAndShowsBattleOneTheWheelAndTheWallet) {
    loadMain();
    runFor(4);
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    EXPECT_EQ(label("Canvas/Menu/LevelText"), "Battle 1");
    EXPECT_EQ(label("Canvas/TopBar/Coins"), "0");
    EXPECT_EQ(label("Canvas/Menu/Spin/Price"), "120");
    // The wheel has segments 0 to 7. A title of "?" counts as unfilled, so each segment must show
    // the name and the description of a prize.
    for (int k = 0; k < 8; ++k) {
        const std::string segment = "Canvas/Menu/Wheel/Disc/Segment" + std::to_string(k);
        EXPECT_NE(label(segment + "/Title"), "?") << segment;
        EXPECT_FALSE(label(segment + "/Desc").empty()) << segment;
    }
    EXPECT_FALSE(shown("Arena"));
    EXPECT_FALSE(shown("Canvas/Hud"));
    EXPECT_FLOAT_EQ(world->time().timeScale(), 1);
}

// Unlike the other tests here, this one starts the built program through the shell and judges it
// by its exit status, its dump and its log.
TEST_F(GameScene, TheProgramRunsTheGameHeadlessAndItsDumpShowsTheMenu) {
    const fs::path binary = SHIPGUARD_BINARY;
    ASSERT_TRUE(fs::exists(binary)) << "build the shipguard target first: " << binary;
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("game_scene_" + std::to_string(::getpid()));
    // Process ids are reused, so an earlier run may have left a folder of this name; old output
    // must not be read as new.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The single quotes keep a path with spaces together as one argument of the shell.
    const std::string command = "'" + binary.string() + "' --headless --seed 3 --run-for 5" +
                                " --save '" + (dir / "progress.db").string() + "'" +
                                " --analytics '" + (dir / "analytics.jsonl").string() + "'" +
                                " --log '" + (dir / "debug.log").string() + "'" + " --dump '" +
                                (dir / "dump.json").string() + "'";
    const int status = std::system(command.c_str());
    // The exit status means something only if the process ended normally, so WIFEXITED is asked
    // first.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    std::ifstream dumpFile(dir / "dump.json");
    // A missing or malformed dump makes parse throw, which fails the test.
    const nlohmann::json dump = nlohmann::json::parse(dumpFile);
    // Text by object path. Looking up a path that isn't in the dump gives an empty string, so the
    // exact comparisons below fail for a missing label too.
    std::map<std::string, std::string> labels;
    for (const auto& object : dump.at("objects"))
        for (const auto& component : object.at("components"))
            if (component.at("type") == "Text")
                labels[object.at("path").get<std::string>()] =
                    component.at("fields").at("text").get<std::string>();
    EXPECT_EQ(labels["Canvas/Menu/LevelText"], "Battle 1");
    EXPECT_EQ(labels["Canvas/TopBar/Coins"], "0");
    for (int k = 0; k < 8; ++k)
        EXPECT_NE(labels["Canvas/Menu/Wheel/Disc/Segment" + std::to_string(k) + "/Title"], "?");

    std::ifstream logFile(dir / "debug.log");
    const std::string log{std::istreambuf_iterator<char>(logFile), {}};
    EXPECT_EQ(log.find("warning"), std::string::npos) << log;
    // A failed ASSERT returns before this line, so the folder then stays for inspection.
    fs::remove_all(dir);
}

// --- every battle from the menu -------------------------------------------------------------

class EveryBattle : public GameScene, public ::testing::WithParamInterface<int> {};

TEST_P(EveryBattle, PlayOpensItsSetUpWithTheOpeningPickAndItPlaysWithoutAWarning) {
    const int battle = GetParam();
    // Written before the load, so that the scene comes up with this battle already chosen.
    store().setInt("CurrentLevel", battle);
    loadMain();
    pressPlay();

    EXPECT_FALSE(shown("Canvas/Menu"));
    EXPECT_TRUE(shown("Canvas/Hud"));
    EXPECT_TRUE(shown("Arena"));
    // There are ten set-ups, and later battles reuse the last: battle 11 gives min(11, 10) and
    // opens Battle10.
    const std::string own = "Battles/Battle" + std::to_string(std::min(battle, 10));
    EXPECT_TRUE(shown(own));
    // From battle 9 on, set-up 8 runs along with the battle's own.
    if (battle >= 9) {
        EXPECT_TRUE(shown("Battles/Battle8"));
    }
    // The battle opens frozen on the pick: three cards, each offering a new tank.
    EXPECT_FLOAT_EQ(world->time().timeScale(), 0);
    // The pick must be open with its three cards before their descriptions are read and one is
    // taken.
    ASSERT_EQ(shownCards().size(), 3u);
    for (engine::GameObject* card : shownCards())
        EXPECT_EQ(card->child("Description")->require<engine::Text>().text, "new tower");

    pickCard();
    EXPECT_EQ(deployedTanks(), 1);
    EXPECT_FALSE(shown("Canvas/StartPick"));
    EXPECT_FLOAT_EQ(world->time().timeScale(), 1);

    playFor(40);
    // The late battles are meant to beat the first statistics: one tank may lose before the
    // first level-up.
    EXPECT_TRUE(deployedTanks() >= 2 || shown("Canvas/Defeat"))
        << "a level-up should have brought a second tank";
    // The label shows the real number even where the set-up is shared: battle 11 reads "Battle 11"
    // while Battle10 is open.
    EXPECT_EQ(label("Canvas/Hud/BattleLabel"), "Battle " + std::to_string(battle));
    EXPECT_TRUE(label("Canvas/Hud/Info/WaveNumber").starts_with("Wave "))
        << label("Canvas/Hud/Info/WaveNumber");
    EXPECT_GT(meta::CoinMaster::instance->coinCount, 0);
    EXPECT_EQ(unexpectedWarnings(), std::vector<std::string>{});
}

// Range leaves out its end, so this runs battles 1 to 11; the last one covers play beyond the ten
// set-ups.
INSTANTIATE_TEST_SUITE_P(Battles, EveryBattle, ::testing::Range(1, 12));

// Nothing is put into the store first, so this is the path of a new player: from the menu through
// the whole battle to the reload that offers battle 2.
TEST_F(GameScene, ANewPlayerWinsBattleOneAndGoesOnToBattleTwo) {
    loadMain();
    pressPlay();
    playFor(240);
    ASSERT_TRUE(shown("Canvas/Victory"))
        << "hull " << label("Canvas/Hud/Hull/Value") << ", " << label("Canvas/Hud/Info/WaveNumber");
    EXPECT_FALSE(shown("Canvas/Defeat"));
    EXPECT_EQ(deployedTanks(), 4);
    EXPECT_EQ(unexpectedWarnings(), std::vector<std::string>{});
    // Copied before Next is clicked, because the click reloads the scene. The wallet began at 0,
    // so after the reload it must hold exactly this amount.
    const int earned = meta::CoinMaster::instance->coinCountLv;
    EXPECT_EQ(label("Canvas/Victory/Panel/Earned"), std::to_string(earned));
    runFor(3);
    EXPECT_EQ(label("Canvas/Victory/Panel/EarnedShown"), label("Canvas/Victory/Panel/Earned"))
        << "the coins shown have counted up to the earned figure";

    at("Canvas/Victory/Panel/Next").require<engine::Button>().click();
    step(2);  // the reload, then the new scene's first frames
    // The fallback 0 differs from both battle numbers, so a key that was never written fails here
    // as well.
    EXPECT_EQ(store().getInt("CurrentLevel", 0), 2);
    EXPECT_EQ(label("Canvas/Menu/LevelText"), "Battle 2");
    EXPECT_EQ(label("Canvas/TopBar/Coins"), std::to_string(earned));
    runFor(0.7f);  // half a swell
    EXPECT_GT(at("Canvas/Menu/Play").localScale().x, 1.03f) << "Play is the next tap";
}

TEST_F(GameScene, ThePauseButtonAndEscapeOpenThePauseScreenWhichLeadsBackToTheMenu) {
    loadMain();
    pressPlay();
    // The battle opens with the time scale at 0. Without the pick, the 0 expected under the pause
    // screen would prove nothing, and Resume would have no running battle to return to.
    pickCard();
    step();
    at("Canvas/Hud/PauseButton").require<engine::Button>().click();
    EXPECT_TRUE(shown("Canvas/Pause"));
    EXPECT_FLOAT_EQ(world->time().timeScale(), 0);
    step();
    at("Canvas/Pause/Panel/Resume").require<engine::Button>().click();
    EXPECT_FALSE(shown("Canvas/Pause"));
    EXPECT_FLOAT_EQ(world->time().timeScale(), 1);

    // A pressed key is acted on in the next step, whereas a button's click acts at once; that is
    // why the checks after a key need a step first.
    world->input().pressKey(engine::Key::Escape);
    step();
    EXPECT_TRUE(shown("Canvas/Pause"));
    world->input().pressKey(engine::Key::Escape);  // and Escape resumes
    step();
    EXPECT_FALSE(shown("Canvas/Pause"));
    EXPECT_FLOAT_EQ(world->time().timeScale(), 1);

    // Quit to menu asks first; Escape or "Keep playing" stay in the battle.
    world->input().pressKey(engine::Key::Pause);  // the window lost the focus
    step();
    at("Canvas/Pause/Panel/Menu").require<engine::Button>().click();
    EXPECT_TRUE(shown("Canvas/Pause/Confirm"));
    step();
    world->input().pressKey(engine::Key::Escape);
    step();
    EXPECT_FALSE(shown("Canvas/Pause/Confirm"));
    EXPECT_TRUE(shown("Canvas/Pause")) << "one Escape closes one panel";
    // The confirmation must open again after Escape has closed it. Quit then takes effect with the
    // following step, and the checks come after that.
    at("Canvas/Pause/Panel/Menu").require<engine::Button>().click();
    at("Canvas/Pause/Confirm/Panel/Quit").require<engine::Button>().click();
    step();
    EXPECT_TRUE(shown("Canvas/Menu"));
    EXPECT_FALSE(shown("Canvas/Hud"));
    // The time scale is the world's and not the scene's, so quitting from a pause at 0 has to
    // bring it back or the menu would stand still.
    EXPECT_FLOAT_EQ(world->time().timeScale(), 1);
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(GameScene, ASpinPaysThePriceAndTheWonPrizeComesUpOverTheMenuAndClosesWithOk) {
    // Set before the load, so the wallet starts with it. The price of 120 leaves 880 as soon as
    // the button is clicked, before the wheel has stopped.
    store().setInt("Coins", 1000);
    loadMain();
    step();
    at("Canvas/Menu/Spin").require<engine::Button>().click();
    EXPECT_EQ(meta::CoinMaster::instance->coinCount, 880);
    runFor(5);
    engine::GameObject* prize = nullptr;
    // The prize is a copy made at run time, and the ending of its name tells it from the canvas's
    // own children.
    for (const auto& child : at("Canvas").children())
        if (child->name().ends_with("(Clone)")) prize = child.get();
    ASSERT_NE(prize, nullptr) << "no prize under the canvas";
    EXPECT_TRUE(prize->activeInScene());
    // Both this and the wallet are read before OK is clicked, because an upgrade's OK reloads the
    // scene and the prize pointer must not be used after that.
    const bool coins = prize->get<meta::CoinFortune>() != nullptr;
    const int before = meta::CoinMaster::instance->coinCount;
    prize->child("Card/Ok")->require<engine::Button>().click();
    step(2);
    if (coins)
        EXPECT_GT(meta::CoinMaster::instance->coinCount, before);
    else
        EXPECT_TRUE(shown("Canvas/Menu")) << "an upgrade's OK reloads the scene";
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

// --- what the behaviours need of the data ---------------------------------------------------

TEST_F(GameScene, EachKindHasTheUpgradeCardsItsOfferDrawsFromEachNamedAndDescribed) {
    loadMain();
    auto& roster = at("PickManager").require<progression::GameSettings>();
    const std::pair<const char*, const std::vector<engine::ObjectRef>*> lists[] = {
        {"Shooter", &roster.cardsShooterUpgrades},
        {"Laser", &roster.cardsLazerUpgrades},
        {"Gun", &roster.cardsGunUpgrades},
        {"Splinter", &roster.cardsSplinterUpgrades}};
    // Lower bounds, so a list may grow without a change here but may not lose a card.
    const std::map<std::string, std::size_t> bound{
        {"Shooter", 17}, {"Laser", 15}, {"Gun", 17}, {"Splinter", 17}};
    for (const auto& [kind, list] : lists) {
        SCOPED_TRACE(kind);
        ASSERT_GE(list->size(), bound.at(kind));
        std::set<std::string> names;
        for (const engine::ObjectRef& entry : *list) {
            const auto& card = entry->require<progression::CardUI>();
            EXPECT_FALSE(card.cardName.empty());
            EXPECT_FALSE(card.cardDescription.empty());
            names.insert(card.cardName);
        }
        // The set drops repeated names: 17 cards with one name used twice leave 16, and the sizes
        // differ.
        EXPECT_EQ(names.size(), list->size()) << "every card of a kind is a card of its own";
    }
}

TEST_F(GameScene, EveryPrizeListHoldsEightOrMoreAndMixesCoinsWithUpgradesOfEveryKindAndStatistic) {
    loadMain();
    auto& wheel = at("Canvas/Menu/Wheel").require<meta::WheelOfFortune>();
    for (const auto* list :
         {&wheel.masterObjectList, &wheel.masterObjectList2, &wheel.masterObjectList3}) {
        // The wheel has eight segments, so a shorter list couldn't give each one a prize of its
        // own.
        ASSERT_GE(list->size(), 8u);
        int coins = 0;
        std::set<std::string> kinds, statistics;
        for (const engine::ObjectRef& prize : *list) {
            if (prize->get<meta::CoinFortune>()) ++coins;
            // One card can add to both sets: a card with Shooter and damage set counts for that
            // kind and for that statistic.
            if (const auto* card = prize->get<progression::CardsUpgrades>()) {
                if (card->Shooter) kinds.insert("Shooter");
                if (card->Laser) kinds.insert("Laser");
                if (card->Gun) kinds.insert("Gun");
                if (card->Splinter) kinds.insert("Splinter");
                if (card->damage) statistics.insert("damage");
                if (card->firerate) statistics.insert("firerate");
                if (card->cooldown) statistics.insert("cooldown");
                if (card->magazine) statistics.insert("magazine");
            }
        }
        EXPECT_GT(coins, 0);
        // Repeats don't count in a set, so 4 means that each of the four kinds appears at least
        // once in this list. The statistics are judged the same way, independently of the kinds.
        EXPECT_EQ(kinds.size(), 4u);
        EXPECT_EQ(statistics.size(), 4u);
    }
}

TEST_F(GameScene, SegmentKComesUnderTheMarkerWhenTheDiscHasTurnedToMinusKTimes45) {
    loadMain();
    step();
    engine::GameObject& wheel = at("Canvas/Menu/Wheel");
    engine::GameObject& disc = at("Canvas/Menu/Wheel/Disc");
    // Centre and marker are read once, before the disc is turned; only the titles move with it.
    const engine::Vec3 centre = wheel.position();
    const engine::Vec3 marker = at("Canvas/Menu/Wheel/Marker").position();
    ASSERT_GT(marker.y, centre.y);
    for (int k = 0; k < 8; ++k) {
        // Eight segments share 360 degrees, 45 each. The rotation is set outright and doesn't add
        // up: k = 2 turns the disc to -90, which must bring segment 2 to the top whatever came
        // before.
        disc.setRotation(engine::Quat::aroundZ(-45.0f * k));
        const engine::Vec3 title =
            at("Canvas/Menu/Wheel/Disc/Segment" + std::to_string(k) + "/Title").position();
        EXPECT_NEAR(title.x, marker.x, 0.5f) << "segment " << k;
        // The sideways check alone would also pass for the segment straight below the centre, so
        // the title must lie above it too.
        EXPECT_GT(title.y, centre.y) << "segment " << k;
    }
}

// Checks the worst case by geometry, without playing: the shortest range of any tank against the
// farthest place where an enemy can halt, for each of the four pads.
TEST_F(GameScene, ATankOnAnyPadReachesEveryShootingEnemyHaltedAtTheStopLine) {
    loadMain();
    const engine::Aabb stop = at("Arena/Stop").require<engine::BoxCollider>().bounds();
    float reach = 1e9f;
    for (const char* tank : {"@TankShooter", "@TankLaser", "@TankGun", "@TankSplinter"})
        for (const auto& c : at(tank).components())
            if (auto* turret = dynamic_cast<battle::TurretFireCycle*>(c.get()))
                reach = std::min(reach, turret->targetingRange);
    for (int n = 1; n <= 10; ++n) {
        // Set-up 10 holds its spawner in its stream, beside the scaling of the late battles.
        const std::string setup = "Battles/Battle" + std::to_string(n);
        auto& spawner =
            at(setup + (n == 10 ? "/Stream/Spawner" : "/Spawner")).require<battle::EnemySpawner>();
        const engine::Aabb area = spawner.spawnArea->bounds();
        for (const engine::ObjectRef& prefab : spawner.enemyPrefabs) {
            // Only prefabs tagged "Enemy" are measured; anything else the spawner sends is left
            // out.
            if (prefab->tag != "Enemy") continue;
            // Turned by 90 degrees when spawned: the box's x size is its height on the field.
            const float halfHeight =
                0.5f * prefab->require<engine::BoxCollider>().size().x * prefab->localScale().x;
            // The enemy halts with its lower edge on the top of the stop line, so its centre
            // stands half its height above. A box size of 2 at scale 0.5 gives 0.5 * 2 * 0.5 =
            // 0.5.
            const float haltY = stop.max.y + halfHeight;
            for (int p = 1; p <= 4; ++p) {
                const engine::Vec3 pad = at("Arena/Pads/Pad" + std::to_string(p)).position();
                // The two ends of the spawn area are enough: at a fixed height, the distance from
                // a pad is greatest at one end or the other.
                for (float x : {area.min.x, area.max.x}) {
                    const float d = std::hypot(x - pad.x, haltY - pad.y);
                    EXPECT_LE(d, reach) << prefab->name() << " at x " << x << " from pad " << p;
                }
            }
        }
    }
}

// Debris is the hull's chip that no gun can stop: its layer lies outside every search the guns
// and the victory check make, while its rocket tag makes the base take its crash.
TEST_F(GameScene, DebrisIsOutOfEveryGunsAndTheVictoryChecksReachButCrashesLikeARocket) {
    loadMain();
    const engine::GameObject& debris = at("@Debris");
    EXPECT_EQ(debris.tag, "EnemyRocket");
    // The layer is read from the object, so the checks follow the data if debris is moved to
    // another layer.
    const int layer = debris.layer();
    for (const char* tank : {"@TankShooter", "@TankLaser", "@TankGun", "@TankSplinter"})
        for (const auto& c : at(tank).components())
            if (auto* turret = dynamic_cast<battle::TurretFireCycle*>(c.get())) {
                EXPECT_FALSE(turret->enemyMask.contains(layer)) << tank;
            }
    // The splinter shell searches with a mask of its own, apart from that of the tank which fires
    // it.
    EXPECT_FALSE(at("@SplinterShell").require<battle::SplinterBullet>().enemyMask.contains(layer));
    // Each spawner carries its own mask, so both spawners of set-up 10 are listed.
    for (const char* spawner :
         {"Battles/Battle2/Spawner", "Battles/Battle8/Spawner", "Battles/Battle10/Stream/Spawner",
          "Battles/Battle10/Hazard/Spawner"}) {
        EXPECT_FALSE(at(spawner).require<battle::EnemySpawner>().enemyMask.contains(layer))
            << spawner;
    }
}

}  // namespace
