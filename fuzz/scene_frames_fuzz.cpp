// libFuzzer target: any bytes as a scene file that, once loaded, is played for half a second
// of game time: physics ticks and contacts, particle effects, routines, tweens and the
// behaviours' moments. A scene that loads must play without a crash, a hang or a sanitizer
// report; the failures it meets are the engine's warning lines. The seeds
// (fuzz/corpus/scene_frames) stand at the bounds the loader keeps: placements, collider sizes,
// particle counts and texts just inside them, so mutations probe both sides.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/core/Registration.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/scene/SceneLoader.h"

namespace {

// Half a second at the game's frame rate: enough for the first physics ticks, bursts and the
// routines' first waits, short enough for the fuzzer's pace.
constexpr int kFrames = 30;

struct Harness {
    engine::Registry registry = app::makeGameRegistry();
    engine::SceneLoader loader{registry, SHIPGUARD_SOURCE_DIR "/tests"};
};

engine::Platform quietPlatform() {
    engine::Platform platform;
    platform.log = std::make_unique<engine::Log>();
    platform.log->setQuiet(true);
    return platform;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness* harness = new Harness;  // never destroyed: libFuzzer exits without unwinding
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A world of its own per input: nothing one scene leaves behind meets the next.
    engine::World world(quietPlatform());
    world.setSceneBuilder(
        [&](engine::Scene& scene) { harness->loader.loadText(scene, text, "fuzz.json"); });
    try {
        world.loadScene("fuzz");
    } catch (const engine::SceneError&) {
        return 0;
    }
    world.run(kFrames);
    return 0;
}
