#pragma once
// The game's own scene (assets/scenes) loaded through the real loader and registry, with the
// look-ups and the plain player the scene tests share.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/Registration.h"
#include "app/core/SettingsFile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/WorldFixture.h"

namespace app_test {

namespace fs = std::filesystem;

inline const fs::path kAssets = fs::path(SHIPGUARD_SOURCE_DIR) / "assets";

/// The scene files proper; the included-only files live in the subfolders.
inline std::vector<fs::path> sceneFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kAssets / "scenes"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

/// The end of the waves is how the spawner stops (a read past its per-wave lists ends the
/// routine with one warning line); any other warning is a fault of the scene.
inline bool expectedEndOfWaves(const std::string& line) {
    return line.starts_with("EnemySpawner on ") &&
           (line.find(": spawnIntervals: index ") != std::string::npos ||
            line.find(": waveDurations: index ") != std::string::npos);
}

class GameScene : public testing_support::WorldFixture {
  protected:
    GameScene() : registry_(app::makeGameRegistry()), loader_(registry_, kAssets.string()) {
        app::readSettingsFile((kAssets / "settings.json").string(), world->config());
    }

    void loadFile(const fs::path& path) {
        world->setSceneBuilder([this, path](engine::Scene& s) { loader_.loadFile(s, path); });
        world->loadScene(path.stem().string());
    }
    void loadMain() { loadFile(kAssets / "scenes" / "main.json"); }
    const engine::SceneLoader& loader() const { return loader_; }

    /// The object at a path from a root, active or not (a template when it starts with '@').
    engine::GameObject& at(const std::string& path) {
        if (path.starts_with('@')) {
            engine::GameObject* t = scene().findTemplate(path.substr(1));
            if (!t) throw std::runtime_error("no template " + path);
            return *t;
        }
        const auto slash = path.find('/');
        const std::string head = path.substr(0, slash);
        for (const auto& root : scene().roots()) {
            if (root->name() != head) continue;
            if (slash == std::string::npos) return *root;
            if (engine::GameObject* found = root->child(path.substr(slash + 1))) return *found;
        }
        throw std::runtime_error("no object " + path);
    }
    std::string label(const std::string& path) { return at(path).require<engine::Text>().text; }
    bool shown(const std::string& path) { return at(path).activeInScene(); }

    std::vector<std::string> warnings() const {
        std::vector<std::string> lines;
        for (const auto& line : world->log().captured())
            if (line.level == engine::LogLevel::Warning) lines.push_back(line.text);
        return lines;
    }
    std::vector<std::string> unexpectedWarnings() const {
        std::vector<std::string> lines = warnings();
        std::erase_if(lines, expectedEndOfWaves);
        return lines;
    }

    /// A press and its release on a point of the screen canvas, through the pointer path the
    /// front end feeds, one frame each.
    void tapCanvas(engine::Vec2 canvasPoint) {
        world->input().setPointer(world->canvasToScreen(canvasPoint));
        world->input().pointerPress();
        step();
        world->input().pointerRelease();
        step();
    }
    void tapCanvas(const std::string& path) { tapCanvas(at(path).position().xy()); }

    /// Presses Play in the menu (after the menu's first frame has connected it).
    void pressPlay() {
        step();
        at("Canvas/Menu/Play").require<engine::Button>().click();
    }
    /// The cards of the pick on show, in hierarchy order.
    std::vector<engine::GameObject*> shownCards() {
        std::vector<engine::GameObject*> cards;
        for (const char* container : {"Cards1", "Cards2", "Cards3"})
            for (const auto& card : at(std::string("Canvas/StartPick/") + container).children())
                if (card->activeInScene()) cards.push_back(card.get());
        return cards;
    }
    /// Clicks a card on show as a plain player would: the first new tank offered, else the
    /// first card.
    void pickCard() {
        std::vector<engine::GameObject*> cards = shownCards();
        ASSERT_FALSE(cards.empty());
        auto newTank = std::find_if(cards.begin(), cards.end(), [](engine::GameObject* card) {
            return card->child("Description")->require<engine::Text>().text == "new tower";
        });
        (newTank != cards.end() ? *newTank : cards.front())->require<engine::Button>().click();
    }
    /// Plays for `seconds` of frame time, picking a card whenever the pick is open.
    void playFor(float seconds) {
        const double end = world->time().unscaledTime() + seconds;
        while (world->time().unscaledTime() < end && !shown("Canvas/Victory") &&
               !shown("Canvas/Defeat")) {
            if (shown("Canvas/StartPick") && !shownCards().empty()) pickCard();
            step();
        }
    }
    int deployedTanks() {
        int count = 0;
        for (const auto& root : scene().roots())
            if (root->name().starts_with("Tank") && root->name().ends_with("(Clone)")) ++count;
        return count;
    }

  private:
    engine::Registry registry_;
    engine::SceneLoader loader_;
};

}  // namespace app_test
