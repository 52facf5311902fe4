// libFuzzer target: any bytes as a scene file. Every input must end in a loaded scene (which
// then dumps) or a SceneError; any other exception, a crash, a hang or a sanitizer report is a
// bug in engine/scene.
//
// Includes resolve against tests/ as the assets folder (the scene-file tests' own), so that the
// seed scenes' includes (tests/scenes/templates_*.json) are found and mutated inputs can only
// ever read files below it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/core/Registration.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/scene/Dump.h"
#include "engine/scene/SceneLoader.h"

namespace {

struct Harness {
    engine::Registry registry = app::makeGameRegistry();
    engine::World world = quietWorld();
    engine::SceneLoader loader{registry, SHIPGUARD_SOURCE_DIR "/tests"};

    static engine::World quietWorld() {
        engine::Platform platform;
        platform.log = std::make_unique<engine::Log>();
        platform.log->setQuiet(true);
        return engine::World(std::move(platform));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness* harness = new Harness;  // never destroyed: libFuzzer exits without unwinding
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Scene scene(harness->world, "fuzz");
    try {
        harness->loader.loadText(scene, text, "fuzz.json");
    } catch (const engine::SceneError&) {
        return 0;
    }
    (void)engine::dumpScene(scene).dump();
    return 0;
}
