#pragma once
// Shared by the scene-file tests: a behaviour with a field of every reflected kind, and a
// fixture whose loader knows it besides the engine's components. Inline texts stand for
// files in tests/scenes.
#include <string>
#include <vector>

#include "engine/Reflect.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Dump.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/support/WorldFixture.h"

namespace scene_tests {

class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe)
  public:
    int count = 7;
    float speed = 1.5f;
    bool flag = false;
    std::string label = "start";
    engine::Color tint{0.5f, 0.5f, 0.5f, 1};
    engine::Vec2 size{1, 2};
    engine::Vec3 point{1, 2, 3};
    engine::LayerMask mask;
    engine::ObjectRef target;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Collider> hitbox;
    std::vector<int> counts{1, 2};
    std::vector<float> delays;
    std::vector<engine::ObjectRef> prefabs;
    std::vector<engine::Ref<engine::Text>> labels;

    void reflect(engine::FieldVisitor& f) override {
        f.field("count", count);
        f.field("speed", speed);
        f.field("flag", flag);
        f.field("label", label);
        f.field("tint", tint);
        f.field("size", size);
        f.field("point", point);
        f.field("mask", mask);
        f.field("target", target);
        f.field("slider", slider);
        f.field("hitbox", hitbox);
        f.field("counts", counts);
        f.field("delays", delays);
        f.field("prefabs", prefabs);
        f.field("labels", labels);
    }
};

inline engine::Registry probeRegistry() {
    engine::Registry registry;
    registry.add<Probe>();
    return registry;
}

class SceneFileTest : public testing_support::WorldFixture {
  protected:
    /// Loads and starts the text as the current scene.
    void load(const std::string& text) {
        buildScene([this, text](engine::Scene& s) { loader.loadText(s, text, "t.json"); });
    }
    /// The message of the SceneError the text is refused with ("" when it loads).
    std::string errorOf(const std::string& text) {
        engine::Scene scratch(*world, "t");
        try {
            loader.loadText(scratch, text, "t.json");
        } catch (const engine::SceneError& e) {
            return e.what();
        }
        return "";
    }
    /// The object at a path from a root, inactive ones included.
    engine::GameObject& object(const std::string& path) {
        const std::size_t slash = path.find('/');
        for (const auto& root : scene().roots()) {
            if (root->name() != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return *root;
            if (engine::GameObject* o = root->child(path.substr(slash + 1))) return *o;
        }
        throw engine::MissingReference("test: no object " + path);
    }
    Probe& probe(const std::string& path) { return object(path).require<Probe>(); }

    engine::Registry registry = probeRegistry();
    engine::SceneLoader loader{registry, SHIPGUARD_SOURCE_DIR "/tests"};
};

}  // namespace scene_tests
