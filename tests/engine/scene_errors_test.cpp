// Broken scene files are refused as a whole with file:line:column, the object path, the field
// and what was expected.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/scene_support.h"

namespace {

using scene_tests::SceneFileTest;

/// "t.json:LINE:COLUMN" of the first character of `marker` in `text` (columns in characters).
std::string at(const std::string& text, const std::string& marker) {
    // Takes the first match, so a marker that also occurs earlier in the text needs enough of what
    // follows it to be unique.
    const std::size_t offset = text.find(marker);
    EXPECT_NE(offset, std::string::npos) << marker;
    // Lines and columns both count from 1, so a marker at the very start of the text is at 1:1.
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. A
            // Cyrillic letter takes two bytes but moves the column on by one.
            ++column;
        }
    }
    // The name is fixed, so this describes errors in the text given to errorOf(), not those in
    // files it includes.
    return "t.json:" + std::to_string(line) + ":" + std::to_string(column);
}

// One broken scene with the error it must give. The position is not written down as numbers but
// found from the marker, so a text can be edited without counting columns again.
struct BrokenCase {
    // Printed when the case fails and also turned into the test's name, so two cases must not
    // share it.
    const char* what;
    std::string text;
    std::string marker;   // where the error must point
    // Compared in full and to the letter, so rewording an error in the loader means changing it
    // here too.
    std::string message;  // what follows "t.json:line:column: "
};

// A piece of a scene, not a whole one: callers put "{ " before it and "objects" after it, which is
// why it ends with a comma. Its child Spawner carries the Probe that the override cases aim at. It
// must stay above kCases, which is built from it at start-up; within a file such objects are
// initialised from top to bottom.
const std::string kSetup =
    R"("templates": [ { "name": "Setup", "children": [ { "name": "Spawner", "components": [ { "type": "Probe" } ] } ] } ], )";
// The Probe's fields in the order the error lists them. Both unknown-field cases, the plain one
// and the override, quote it, so a field added to the Probe must be added here at the same place.
const std::string kProbeFields =
    "count, speed, flag, label, tint, size, point, mask, target, slider, hitbox, counts, "
    "delays, prefabs, labels";

// Builds a scene with one object A holding one Probe. The fields follow the type inside the
// component, and more follows A in the list of objects, so a non-empty more must begin with a
// comma, as in ", { "name": "Canvas" }". The layer Enemy is declared so that masks have a known
// name to use.
std::string withProbe(const std::string& fields, const std::string& more = "") {
    return R"({ "layers": ["Enemy"], "objects": [ { "name": "A", "components": [ { "type": "Probe", )" +
           fields + " } ] }" + more + " ] }";
}

// Markers carry trailing text where a value repeats: "T", "tag" picks the second template, while
// the message gives the first one's place, 1:28. An error about a missing key points at the object
// lacking it; an unknown key is pointed at itself. Messages start with the object's path, such as
// A/B or @Bullet/Tip, and fall back to a place like objects[0] while there is no usable name. The
// integer 3000000000 is whole but above 2147483647, the largest 32-bit int, so it gets a different
// message from 1.5.
const BrokenCase kCases[] = {
    {"syntax", R"({ "objects": [ { "name": "A", } ] })", "} ] }",
     "syntax error while parsing object key - unexpected '}'; expected string literal"},
    {"repeated key", R"({ "objects": [], "objects": [] })", R"("objects": [] })",
     "the key \"objects\" appears twice in this object"},
    {"not an object", "[1]", "[1]", "expected an object { \"objects\": [...] }"},
    {"unknown top-level key", R"({ "object": [] })", R"("object")",
     "object: unknown key (expected include, layers, layerPairsApart, templates or objects)"},
    {"objects not a list", R"({ "objects": {} })", "{}", "objects: expected a list"},
    {"object without a name", R"({ "objects": [ { "tag": "x" } ] })", R"({ "tag")",
     "objects[0]: an object needs a \"name\""},
    // Keys written with escapes are found again where they stand.
    {"escaped keys", R"({ "objects": [ { "na\u006De": "A", "t\u0061g": 5 } ] })", "5 }",
     "A: tag: expected a text"},
    {"name with a slash", R"({ "objects": [ { "name": "A/B" } ] })", R"("A/B")",
     "objects[0].name: a name cannot hold '/' (paths are made with it)"},
    {"unknown object key", R"({ "objects": [ { "name": "A", "compnents": [] } ] })",
     R"("compnents")",
     "A: compnents: unknown key (an object has name, tag, layer, active, position, rotation, "
     "scale, components, children)"},
    {"unknown component type",
     R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "components": [ { "type": "Sliderr" } ] } ] } ] })",
     R"("Sliderr")", "A/B: components[0].type: unknown component type \"Sliderr\""},
    {"component without a type",
     R"({ "objects": [ { "name": "A", "components": [ { "count": 1 } ] } ] })", R"({ "count")",
     "A: components[0].type: expected a component type name"},
    {"unknown field", withProbe(R"("cout": 1)"), R"("cout")",
     "A: Probe.cout: unknown field (Probe has: " + kProbeFields + ")"},
    {"float for an int", withProbe(R"("count": 1.5)"), "1.5",
     "A: Probe.count: expected an integer"},
    {"int out of range", withProbe(R"("count": 3000000000)"), "3000000000",
     "A: Probe.count: integer out of range"},
    {"text for a number", withProbe(R"("speed": "fast")"), R"("fast")",
     "A: Probe.speed: expected a number"},
    {"number for a bool", withProbe(R"("flag": 1)"), "1 }",
     "A: Probe.flag: expected true or false"},
    {"bad list item", withProbe(R"("delays": [1, "x"])"), R"("x")",
     "A: Probe.delays[1]: expected a number"},
    {"bad colour text", withProbe(R"("tint": "#GG0000")"), R"("#GG0000")",
     "A: Probe.tint: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with channels "
     "0..1"},
    {"colour channel out of range", withProbe(R"("tint": [0, 2, 0, 1])"), "2,",
     "A: Probe.tint: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with channels "
     "0..1"},
    {"short point", withProbe(R"("size": [1])"), "[1]", "A: Probe.size: expected [x, y]"},
    {"unknown layer",
     R"({ "layers": ["Enemy"], "objects": [ { "name": "A", "layer": "Enemi" } ] })", R"("Enemi")",
     "A: layer: unknown layer \"Enemi\" (layers: Default, Enemy)"},
    {"unknown layer in a mask", withProbe(R"("mask": ["Enemy", "Nope"])"), R"("Nope")",
     "A: Probe.mask[1]: unknown layer \"Nope\" (layers: Default, Enemy)"},
    {"unknown layer in a pair",
     R"({ "layers": ["Enemy"], "layerPairsApart": [["Enemy", "Rock"]] })", R"("Rock")",
     "layerPairsApart[0]: unknown layer \"Rock\" (layers: Default, Enemy)"},
    {"bad position", R"({ "objects": [ { "name": "A", "position": [1] } ] })", "[1]",
     "A: position: expected [x, y, z] or [x, y]"},
    {"bad rotation", R"({ "objects": [ { "name": "A", "rotation": "90" } ] })", R"("90")",
     "A: rotation: expected degrees about z or [x, y, z] Euler angles"},
    {"bad active flag", R"({ "objects": [ { "name": "A", "active": 1 } ] })", "1 }",
     "A: active: expected true or false"},
    {"reference to nothing", withProbe(R"("target": "Canvas/Targt")", R"(, { "name": "Canvas" })"),
     R"("Canvas/Targt")", "A: Probe.target: \"Canvas/Targt\" finds no object"},
    {"reference without the behaviour", withProbe(R"("slider": ".")"), R"("." )",
     "A: Probe.slider: \".\" has no Slider"},
    {"reference through a repeated root name",
     withProbe(R"("target": "Canvas")", R"(, { "name": "Canvas" }, { "name": "Canvas" })"),
     R"("Canvas" })", "A: Probe.target: \"Canvas\" is ambiguous: two objects named \"Canvas\""},
    {"reference through a repeated child name",
     withProbe(R"("labels": ["Canvas/T"])",
               R"(, { "name": "Canvas", "children": [ { "name": "T" }, { "name": "T" } ] })"),
     R"("Canvas/T")",
     "A: Probe.labels[0]: \"Canvas/T\" is ambiguous: two objects named \"T\" under \"Canvas\""},
    {"relative reference above the roots", withProbe(R"("target": "../B")"), R"("../B")",
     "A: Probe.target: \"../B\" climbs above the scene"},
    {"relative reference out of its template",
     R"({ "templates": [ { "name": "Bullet", "children": [ { "name": "Tip", "components": [ { "type": "Probe", "target": "../../A" } ] } ] } ], "objects": [ { "name": "A" } ] })",
     R"("../../A")", "@Bullet/Tip: Probe.target: \"../../A\" climbs above \"@Bullet\""},
    {"reference to a missing template", withProbe(R"("prefabs": ["@Nope"])"), R"("@Nope")",
     "A: Probe.prefabs[0]: no template named \"Nope\""},
    {"reference that is no text", withProbe(R"("target": 5)"), "5 }",
     "A: Probe.target: expected a path (\"Parent/Child\", \"./Child\", \"@Template\") or null"},
    {"empty reference", withProbe(R"("target": "")"), R"("")",
     "A: Probe.target: an empty reference is written null"},
    {"malformed reference", withProbe(R"("target": "A//B")"), R"("A//B")",
     "A: Probe.target: \"A//B\" is not a path (expected \"Parent/Child\", \"./Child\" or "
     "\"@Template\")"},
    {"sprite outside the assets",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Sprite", "image": "../../x.svg" } ] } ] })",
     R"("../../x.svg")",
     "A: Sprite.image: \"../../x.svg\" leaves the assets folder (sprites are named relative to "
     "assets/sprites)"},
    {"repeated template name",
     R"({ "templates": [ { "name": "T" }, { "name": "T", "tag": "second" } ] })", R"("T", "tag")",
     "templates[1].name: a template named \"T\" already exists (t.json:1:28)"},
    {"template without a name", R"({ "templates": [ { "tag": "x" } ] })", R"({ "tag")",
     "templates[0]: a template needs a \"name\""},
    {"instance of a missing template", R"({ "objects": [ { "instance": "@Nope" } ] })",
     R"("@Nope")", "instance: no template named \"Nope\""},
    {"instance not written with @",
     "{ " + kSetup + R"("objects": [ { "instance": "Setup", "name": "B" } ] })",
     R"("Setup", "name": "B")", "B: instance: expected \"@TemplateName\""},
    {"template holding itself",
     R"({ "templates": [ { "name": "T", "children": [ { "instance": "@T" } ] } ] })", R"("@T")",
     "@T/T: instance: the template \"T\" would hold itself"},
    {"unknown instance key",
     "{ " + kSetup + R"("objects": [ { "instance": "@Setup", "components": [] } ] })",
     R"("components": [] })",
     "Setup: components: unknown key (an instance has instance, name, tag, layer, active, "
     "position, rotation, scale, overrides)"},
    {"override of no object",
     "{ " + kSetup +
         R"("objects": [ { "instance": "@Setup", "name": "B", "overrides": { "Spawnr": { "Probe": {} } } } ] })",
     R"("Spawnr")", "B: overrides: \"Spawnr\" matches no object of @Setup"},
    {"override path that climbs",
     "{ " + kSetup +
         R"("objects": [ { "instance": "@Setup", "name": "B", "overrides": { "../A": {} } } ] })",
     R"("../A")",
     "B: overrides: \"../A\" is not a path inside the instance (expected \".\" or \"Child/Path\")"},
    {"override of a missing behaviour",
     "{ " + kSetup +
         R"("objects": [ { "instance": "@Setup", "name": "B", "overrides": { "Spawner": { "Text": {} } } } ] })",
     R"("Text")", "B/Spawner: Text: no Text on this object to override"},
    {"override of an unknown type",
     "{ " + kSetup +
         R"("objects": [ { "instance": "@Setup", "name": "B", "overrides": { "Spawner": { "Probee": {} } } } ] })",
     R"("Probee")",
     "B/Spawner: Probee: unknown component type (or property: tag, layer, active, position, "
     "rotation, scale)"},
    {"override of an unknown field",
     "{ " + kSetup +
         R"("objects": [ { "instance": "@Setup", "name": "B", "overrides": { "Spawner": { "Probe": { "cont": 2 } } } } ] })",
     R"("cont")", "B/Spawner: Probe.cont: unknown field (Probe has: " + kProbeFields + ")"},
    {"override with a wrong type",
     "{ " + kSetup +
         R"("objects": [ { "instance": "@Setup", "name": "B", "overrides": { "./Spawner": { "Probe": { "count": "x" } } } } ] })",
     R"("x")", "B/Spawner: Probe.count: expected an integer"},
    {"include outside the assets", R"({ "include": ["../../CMakeLists.txt"] })",
     R"("../../CMakeLists.txt")", "include[0]: \"../../CMakeLists.txt\" leaves the assets folder"},
    {"absolute include", R"({ "include": ["/etc/passwd"] })", R"("/etc/passwd")",
     "include[0]: expected a file path relative to this file"},
    {"missing include", R"({ "include": ["missing.json"] })", R"("missing.json")",
     "include[0]: cannot read \"missing.json\""},
};

// gtest finds this through the type's own namespace, so it must stay beside BrokenCase. Without it
// a failing case would be shown as raw bytes and not by its description.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.what;
}

// Takes errorOf() from the scene fixture and adds the case as a parameter; the fixture is already
// a gtest Test, so the interface is all that is added.
class BrokenSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BrokenCase> {};

// One comparison covers the file name, line, column, path, field and expectation, so an error with
// the right words at the wrong place fails too.
TEST_P(BrokenSceneTest, IsRefusedWithWhereAndWhat) {
    const BrokenCase& c = GetParam();
    EXPECT_EQ(errorOf(c.text), at(c.text, c.marker) + ": " + c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenSceneTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) {
                             // gtest allows letters, digits and underscores in a test's name, so
                             // other characters become underscores: "not an object" turns into
                             // not_an_object. Two descriptions that differ in punctuation alone
                             // would end up with the same name, which gtest refuses.
                             std::string name;
                             // The cast below to unsigned char is needed because isalnum is
                             // undefined for negative values, which a plain char may hold.
                             for (char ch : std::string(param.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Checks the position as written numbers, without at(), so a mistake shared by that helper and the
// loader would still show.
TEST_F(SceneFileTest, LinesAndColumnsCountCharactersAfterComments) {
    const std::string text =
        "{\n  // Привет, /* not a comment start */\n  \"objects\": [ { \"name\": \"Щит\", \"tag\": "
        "5 } ]\n}";
    EXPECT_EQ(errorOf(text), "t.json:3:40: Щит: tag: expected a text");
}

TEST_F(SceneFileTest, AByteOrderMarkIsNoColumn) {
    // The mark is three bytes in front of the brace. The brace is still column 1 and the 5 column
    // 14; counting the mark as a character would give 15.
    EXPECT_EQ(errorOf("\xEF\xBB\xBF{ \"objects\": 5 }"), "t.json:1:14: objects: expected a list");
}

// The limit has to be checked while nesting grows, since 300 levels would otherwise be followed
// down before the wrong type of "objects" is noticed.
TEST_F(SceneFileTest, NestingBeyondAnySceneIsRefusedBeforeItCanExhaustTheStack) {
    const std::string text =
        "{ \"objects\": " + std::string(300, '[') + std::string(300, ']') + " }";
    // The first bracket is at column 14. The outer object is level 1, so the 199th bracket reaches
    // level 200, which is still allowed, and the 200th is refused, 199 columns after the first.
    // The sum is left in the code to show this.
    EXPECT_EQ(errorOf(text), "t.json:1:" + std::to_string(14 + 199) +
                                 ": lists and objects nest more than 200 deep");
}

// Default takes one of the 16 places without being written in the file, as the layer lists in the
// messages above show. That leaves room for L1 to L15, so L16 is the first one refused.
TEST_F(SceneFileTest, TooManyLayersAreRefusedAtTheFirstOneTooMany) {
    std::string layers;
    for (int i = 1; i <= 16; ++i)
        layers += (i > 1 ? ", " : "") + ("\"L" + std::to_string(i) + "\"");
    const std::string text = "{ \"layers\": [" + layers + "] }";
    // The index in the message counts from 0 within the file's own list, so L16 is layers[15]. The
    // quotes in the marker make it match the whole name.
    EXPECT_EQ(errorOf(text), at(text, "\"L16\"") + ": layers[15]: more than 16 layers");
}

// The position must belong to the file that holds the mistake and not to the include line in
// t.json. That file is named by its full path, built from the source folder, so the test does not
// depend on the working directory. The 2:20 is a place inside has_objects.json, so editing that
// file can change the expected text here.
TEST_F(SceneFileTest, AnErrorInAnIncludedFileNamesThatFile) {
    const std::string message = errorOf(R"({ "include": ["has_objects.json"] })");
    EXPECT_EQ(message, std::string(SHIPGUARD_SOURCE_DIR) +
                           "/tests/scenes/has_objects.json:2:20: objects: an included file holds "
                           "templates and layers only, not objects");
}

}  // namespace
