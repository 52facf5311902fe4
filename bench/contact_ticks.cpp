// bench_contact_ticks: plays whole battles of the game's own scene with the built-in player
// twice, once with the physics world's lead for placed bodies and once without, and compares
// every contact the game is told of (game time, both objects' paths), tick by tick, and every
// finished battle's line. Exit status 0 when every tick has the same contacts in both runs, 1
// when one does not. With FILE, the run with the lead is also written there as it came, to
// compare two builds of the game (`cmp`, or `sort` first for the sets alone).
//
//   bench_contact_ticks BATTLES SEED [FILE]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/Autoplay.h"
#include "app/core/Game.h"
#include "app/core/Options.h"
#include "bench/RealBattle.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;

/// Writes down every contact its object is told of.
class ContactLog : public engine::Component {
    ENGINE_COMPONENT(ContactLog)
  public:
    std::vector<std::string>* lines = nullptr;
    void onContactBegin(engine::Collider& other) override {
        if (!lines) return;
        char at[32];
        std::snprintf(at, sizeof at, "%.9g", world().time().now());
        lines->push_back(std::string(at) + " " + object().path() + " | " + other.object().path());
    }
};

void logEveryCollider(engine::GameObject& o, std::vector<std::string>& lines) {
    if (o.get<engine::Collider>()) {
        auto* log = o.get<ContactLog>();
        if (!log) log = &o.add<ContactLog>();
        log->lines = &lines;
    }
    for (const auto& child : o.children())
        logEveryCollider(*child, lines);
}

/// The contacts and the battle lines of `battles` battles from a fresh save.
std::vector<std::string> play(int battles, std::uint64_t seed, bool leads) {
    const fs::path folder =
        fs::temp_directory_path() /
        ("shipguard-contacts-" + std::to_string(::getpid()) + (leads ? "-lead" : "-placed"));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<std::string> lines;
    {
        app::Game game(bench::autoplayIn(folder, battles, seed));
        std::ostringstream results;
        auto player = app::makeAutoplayer(game.options(), game.world(), results);
        while (!player->finished()) {
            engine::Scene& scene = game.world().scene();
            scene.physics().setLeadsPlacedBodies(leads);
            for (const auto& root : scene.roots())
                logEveryCollider(*root, lines);
            game.world().frame(kFrame);
            player->afterFrame(game.world());
        }
        std::istringstream finished(results.str());
        for (std::string line; std::getline(finished, line);)
            lines.push_back(line);
    }
    fs::remove_all(folder);
    return lines;
}

/// The lines grouped by their first word (the game time of a contact; a battle line is a group
/// of its own), each group as it came and sorted.
std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> byTick(
    const std::vector<std::string>& lines) {
    std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> groups;
    std::string current;
    for (const std::string& line : lines) {
        const std::string key = line.substr(0, line.find(' '));
        if (groups.empty() || key != current) groups.emplace_back();
        current = key;
        groups.back().first.push_back(line);
    }
    for (auto& [asCame, sorted] : groups) {
        sorted = asCame;
        std::sort(sorted.begin(), sorted.end());
    }
    return groups;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: bench_contact_ticks BATTLES SEED [FILE]\n", stderr);
        return 2;
    }
    const int battles = std::atoi(argv[1]);
    const auto seed = static_cast<std::uint64_t>(std::strtoull(argv[2], nullptr, 10));
    if (battles < 1) {
        std::fputs("bench_contact_ticks: BATTLES is a count from 1\n", stderr);
        return 2;
    }
    // Within one tick Box2D reports contacts in the order it made their pairs, which the lead
    // changes; what must hold is every tick's set of contacts.
    const auto led = byTick(play(battles, seed, true));
    const auto placed = byTick(play(battles, seed, false));
    if (argc == 4) {
        std::ofstream out(argv[3]);
        for (const auto& tick : led)
            for (const std::string& line : tick.first)
                out << line << '\n';
        if (!out) {
            std::fprintf(stderr, "bench_contact_ticks: cannot write %s\n", argv[3]);
            return 2;
        }
    }
    int reordered = 0;
    std::size_t contacts = 0;
    for (std::size_t i = 0; i < led.size() && i < placed.size(); ++i) {
        if (led[i].second != placed[i].second) {
            std::printf("tick %zu differs:\n  lead:   %s\n  placed: %s\n", i + 1,
                        led[i].second.front().c_str(), placed[i].second.front().c_str());
            return 1;
        }
        if (led[i].first != placed[i].first) ++reordered;
        contacts += led[i].first.size();
    }
    if (led.size() != placed.size()) {
        std::printf("%zu ticks with contacts or lines with the lead, %zu without\n", led.size(),
                    placed.size());
        return 1;
    }
    std::printf(
        "%d battles, seed %llu: %zu contacts and battle lines on %zu ticks, the same with "
        "and without the lead; %d ticks told their contacts in another order\n",
        battles, static_cast<unsigned long long>(seed), contacts, led.size(), reordered);
    return 0;
}
