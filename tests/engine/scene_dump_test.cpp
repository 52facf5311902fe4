// The state dump: every object and every behaviour's reflected fields, in the values a scene
// file would hold.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/engine/scene_support.h"

namespace {

using nlohmann::json;
using scene_tests::SceneFileTest;

// The tests depend on this layout: Spawner is objects[1] and its Probe is components[0], which the
// round trip below replaces by index. The Probe leaves out hitbox and counts on purpose of the
// checks that expect their default values in the dump.
const char* const kScene = R"json({
  "layers": ["Enemy"],
  "templates": [ { "name": "Coin", "children": [ { "name": "Glow" } ] } ],
  "objects": [
    { "name": "Canvas", "children": [
        { "name": "Target", "tag": "goal", "layer": "Enemy", "position": [1, 2, 0.5],
          "rotation": 30, "scale": [2, 3] },
        { "name": "Hp", "active": false, "components": [
            { "type": "Slider", "maxValue": 10 }, { "type": "Text", "text": "Жизнь" },
            { "type": "Button", "interactable": false } ] } ] },
    { "name": "Spawner", "components": [ {
        "type": "Probe", "speed": 0.1, "tint": "#FF0000", "mask": ["Enemy"],
        "target": "Canvas/Target", "slider": "Canvas/Hp", "prefabs": ["@Coin", null, "@Coin/Glow"],
        "labels": ["Canvas/Hp"] } ] }
  ]
})json";

// Looks among the objects, then the templates, whose paths begin with "@". The result points into
// dump, so dump must outlive it; null means that no entry has this path.
const json* entry(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
        if (o["path"] == path) return &o;
    for (const json& o : dump["templates"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// Takes the first component of the type, or a JSON null if there is none. The path itself must
// exist, because the result of entry() is used unchecked.
json fieldsOf(const json& dump, const std::string& path, const std::string& type) {
    for (const json& c : entry(dump, path)->at("components"))
        if (c["type"] == type) return c["fields"];
    return nullptr;
}

TEST_F(SceneFileTest, DumpListsEveryObjectDepthFirstWithItsPlacement) {
    load(kScene);
    const json dump = engine::dumpScene(scene());
    std::vector<std::string> paths;
    for (const json& o : dump["objects"])
        paths.push_back(o["path"]);
    // A parent comes before its children, and siblings keep the order of the file.
    EXPECT_EQ(paths, (std::vector<std::string>{"Canvas", "Canvas/Target", "Canvas/Hp", "Spawner"}));
    EXPECT_EQ(dump["templates"][0]["path"], "@Coin");
    EXPECT_EQ(dump["templates"][1]["path"], "@Coin/Glow");

    const json& target = *entry(dump, "Canvas/Target");
    EXPECT_EQ(target["name"], "Target");
    EXPECT_EQ(target["tag"], "goal");
    EXPECT_EQ(target["layer"], "Enemy");
    EXPECT_EQ(target["active"], true);
    EXPECT_EQ(target["position"], json::parse("[1, 2, 0.5]"));
    // The angle may differ by a little rounding, while position and scale must come back exactly.
    EXPECT_NEAR(target["angle"].get<double>(), 30, 1e-4);
    // The file gives two numbers; the missing z scale becomes 1.
    EXPECT_EQ(target["scale"], json::parse("[2, 3, 1]"));
    // An inactive object is still listed, with its own flag and the one for the scene.
    EXPECT_EQ((*entry(dump, "Canvas/Hp"))["active"], false);
    EXPECT_EQ((*entry(dump, "Canvas/Hp"))["activeInScene"], false);
    EXPECT_EQ(dump["scene"], "test");
}

TEST_F(SceneFileTest, DumpWritesFieldsAsTheSceneFileWritesThem) {
    load(kScene);
    const json dump = engine::dumpScene(scene());
    const json probe = fieldsOf(dump, "Spawner", "Probe");
    EXPECT_EQ(probe["speed"], 0.1);  // the float's shortest decimal, not 0.100000001490116
    // A colour without alpha digits gets alpha 1.
    EXPECT_EQ(probe["tint"], json::parse("[1, 0, 0, 1]"));
    EXPECT_EQ(probe["mask"], json::parse(R"(["Enemy"])"));
    EXPECT_EQ(probe["target"], "Canvas/Target");
    // A reference to a behaviour is written as the path of the object that holds it.
    EXPECT_EQ(probe["slider"], "Canvas/Hp");
    EXPECT_EQ(probe["hitbox"], nullptr);
    // The null keeps its place in the list, so the later entries do not shift.
    EXPECT_EQ(probe["prefabs"], json::parse(R"(["@Coin", null, "@Coin/Glow"])"));
    EXPECT_EQ(probe["labels"], json::parse(R"(["Canvas/Hp"])"));
    // Not set in kScene, so this is the Probe's default.
    EXPECT_EQ(probe["counts"], json::parse("[1, 2]"));

    EXPECT_EQ(fieldsOf(dump, "Canvas/Hp", "Text")["text"], "Жизнь");
    EXPECT_EQ(fieldsOf(dump, "Canvas/Hp", "Button")["interactable"], false);
    EXPECT_EQ(fieldsOf(dump, "Canvas/Hp", "Slider")["maxValue"], 10.0);
}

TEST_F(SceneFileTest, DumpShowsLiveValuesAndADestroyedTargetAsNull) {
    load(kScene);
    object("Canvas/Hp").get<engine::Slider>()->setValue(4);
    scene().destroy(object("Canvas/Target"));
    // One step runs between destroy() and the dump, which is also why frames is 1 below.
    step();
    const json dump = engine::dumpScene(scene());
    EXPECT_EQ(fieldsOf(dump, "Canvas/Hp", "Slider")["value"], 4.0);
    // The reference reads as null and the object has left the list; the dump must not show the old
    // path.
    EXPECT_EQ(fieldsOf(dump, "Spawner", "Probe")["target"], nullptr);
    EXPECT_EQ(entry(dump, "Canvas/Target"), nullptr);
    EXPECT_EQ(dump["frames"], 1);
}

// Checks that the dump can be used as scene input, with defaults and nulls now written out.
TEST_F(SceneFileTest, DumpedFieldsLoadBackToTheSameDump) {
    load(kScene);
    const json first = engine::dumpScene(scene());
    // Write the dumped Probe fields back as the scene file's values.
    json file = json::parse(kScene, nullptr, true, true);
    file["objects"][1]["components"][0] = fieldsOf(first, "Spawner", "Probe");
    // The fields object holds no component type, and the assignment above replaced the whole
    // component, so the type is put back before loading.
    file["objects"][1]["components"][0]["type"] = "Probe";
    load(file.dump());
    const json second = engine::dumpScene(scene());
    EXPECT_EQ(fieldsOf(second, "Spawner", "Probe"), fieldsOf(first, "Spawner", "Probe"));
    // Compares the texts, which is stricter than comparing values: json treats 1 and 1.0 as equal,
    // but they are written differently.
    EXPECT_EQ(second["objects"].dump(), first["objects"].dump());
}

}  // namespace
