// Scene files as an attacker or a fuzzer writes them: paths that try to leave the assets
// folder (sprites and includes, however they are spelled or reached), include cycles, and the
// inputs scripts/fuzz found, each of which must end in a SceneError or a loaded scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/scene_support.h"

namespace {

using scene_tests::SceneFileTest;
namespace fs = std::filesystem;

const char* const kLeaves =
    "\" leaves the assets folder (sprites are named relative to assets/sprites)";

/// "t.json:1:COLUMN" of `marker` in a one-line ASCII `text`.
std::string at(const std::string& text, const std::string& marker) {
    return "t.json:1:" + std::to_string(text.find(marker) + 1);
}

// --- sprite paths -----------------------------------------------------------------------------

struct SpritePath {
    const char* name;
    std::string path;  // as the JSON text writes it
    std::string read;  // as the loader reads it
};

class SpritePathTest : public SceneFileTest, public ::testing::WithParamInterface<SpritePath> {
  protected:
    /// The scene with the path on a Sprite or an Image.
    static std::string sceneWith(const char* type, const std::string& path) {
        return std::string(R"({ "objects": [ { "name": "A", "components": [ { "type": ")") + type +
               R"(", "image": ")" + path + R"(" } ] } ] })";
    }
};

TEST_P(SpritePathTest, ThatClimbsOutIsRefusedOnEverySpriteField) {
    for (const char* type : {"Sprite", "Image"}) {
        const std::string text = sceneWith(type, GetParam().path);
        const std::string message = at(text, "\"" + GetParam().path) + ": A: " + type +
                                    ".image: \"" + GetParam().read + kLeaves;
        EXPECT_EQ(errorOf(text), message) << type;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SpritePathTest,
    ::testing::Values(SpritePath{"absolute", "/etc/passwd", "/etc/passwd"},
                      SpritePath{"up_one", "../x.svg", "../x.svg"},
                      SpritePath{"down_then_up_twice", "ships/../../x.svg", "ships/../../x.svg"},
                      SpritePath{"dot_then_up", "./../x.svg", "./../x.svg"},
                      SpritePath{"up_at_the_end", "ships/..", "ships/.."},
                      SpritePath{"backslashes", R"(..\\..\\x.svg)", R"(..\..\x.svg)"},
                      SpritePath{"drive_letter", "C:/x.svg", "C:/x.svg"}),
    [](const auto& param) { return std::string(param.param.name); });

// The file system reads a path only up to a NUL, so the file read would not be the one named.
TEST_F(SceneFileTest, ASpritePathWithAControlCharacterIsRefused) {
    for (const char* path : {R"(x.svg\u0000/../../y)", R"(ships\u001b[2J.svg)", R"(a\nb.svg)"}) {
        const std::string text =
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Sprite", "image": ")" +
            std::string(path) + R"(" } ] } ] })";
        EXPECT_EQ(errorOf(text), at(text, "\"" + std::string(path)) +
                                     ": A: Sprite.image: a sprite path cannot hold control "
                                     "characters")
            << path;
    }
}

TEST_F(SceneFileTest, SpriteNamesWithDotsThatStayInsideLoad) {
    for (const char* path : {"ships/tank.svg", "..hidden.svg", "a..b/c.svg", "./coin.svg"})
        EXPECT_EQ(errorOf(R"({ "objects": [ { "name": "A", "components": [ { "type": "Sprite", )"
                          R"("image": ")" +
                          std::string(path) + R"(" } ] } ] })"),
                  "")
            << path;
}

TEST_F(SceneFileTest, AnOverrideCannotSlipASpriteOut) {
    const std::string text =
        R"({ "templates": [ { "name": "T", "components": [ { "type": "Sprite" } ] } ],)"
        R"( "objects": [ { "instance": "@T", "overrides": { ".": { "Sprite": )"
        R"({ "image": "../../x.svg" } } } } ] })";
    EXPECT_EQ(errorOf(text),
              at(text, "\"../../x.svg") + ": T: Sprite.image: \"../../x.svg" + kLeaves);
}

// --- include paths ----------------------------------------------------------------------------

/// A scratch assets folder with a scene file in assets/scenes and a file beside (outside) it.
class IncludeFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("shipguard-include-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "assets" / "scenes");
        write(root / "outside.json", R"({ "templates": [ { "name": "Stolen" } ] })");
    }
    void TearDown() override { fs::remove_all(root); }
    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    /// The SceneError's message for the scene file with `text` ("" when it loads).
    std::string errorOf(const std::string& text) {
        const fs::path scene = root / "assets" / "scenes" / "main.json";
        write(scene, text);
        engine::Registry registry;
        engine::World world;
        engine::Scene scratch(world, "main");
        try {
            engine::SceneLoader(registry, (root / "assets").string())
                .loadFile(scratch, scene.string());
        } catch (const engine::SceneError& e) {
            const std::string message = e.what();
            return message.substr(message.find(": ") + 2);
        }
        return "";
    }
    fs::path root;
};

TEST_F(IncludeFolder, APathWithAControlCharacterIsRefusedBeforeAnythingIsRead) {
    write(root / "assets" / "scenes" / "real.json", "{}");
    EXPECT_EQ(errorOf(R"({ "include": ["real.json\u0000.broken"] })"),
              "include[0]: a file path cannot hold control characters");
}

TEST_F(SceneFileTest, AMessageNamingAControlCharacterStaysOneLineOfText) {
    const std::string message = errorOf(R"({ "objects": [ { "name": "A\u0000\n", "tag": 1 } ] })");
    EXPECT_NE(message.find(": A\\x00\\n: tag: expected a text"), std::string::npos) << message;
}

TEST_F(IncludeFolder, ThatClimbsOutIsRefusedHoweverItIsSpelled) {
    for (const std::string path : {"../../outside.json", "./../../outside.json",
                                   "../scenes/../../outside.json", "sub/../../../outside.json"})
        EXPECT_EQ(errorOf(R"({ "include": [")" + path + R"("] })"),
                  "include[0]: \"" + path + "\" leaves the assets folder")
            << path;
    EXPECT_EQ(errorOf(R"({ "include": ["..\\..\\outside.json"] })"),
              "include[0]: expected a file path relative to this file");
}

TEST_F(IncludeFolder, ALinkInsideThatPointsOutsideIsRefused) {
    fs::create_symlink(root / "outside.json", root / "assets" / "scenes" / "link.json");
    fs::create_directory_symlink(root, root / "assets" / "scenes" / "up");
    EXPECT_EQ(errorOf(R"({ "include": ["link.json"] })"),
              "include[0]: \"link.json\" leaves the assets folder");
    EXPECT_EQ(errorOf(R"({ "include": ["up/outside.json"] })"),
              "include[0]: \"up/outside.json\" leaves the assets folder");
}

TEST_F(IncludeFolder, AClimbThatComesBackInsideLoads) {
    write(root / "assets" / "shared.json", R"({ "templates": [ { "name": "Shared" } ] })");
    EXPECT_EQ(errorOf(R"({ "include": ["../shared.json"] })"), "");
}

TEST_F(IncludeFolder, IncludeCyclesAreReadOnce) {
    write(root / "assets" / "scenes" / "a.json",
          R"({ "include": ["b.json", "main.json"], "templates": [ { "name": "A" } ] })");
    write(root / "assets" / "scenes" / "b.json",
          R"({ "include": ["a.json", "b.json"], "templates": [ { "name": "B" } ] })");
    EXPECT_EQ(errorOf(R"({ "include": ["a.json"], "objects": [ { "instance": "@B" } ] })"), "");
}

TEST_F(IncludeFolder, AFolderOrAnEmptyFileIsNoScene) {
    fs::create_directory(root / "assets" / "scenes" / "folder.json");
    write(root / "assets" / "scenes" / "empty.json", "");
    EXPECT_EQ(errorOf(R"({ "include": ["folder.json"] })"),
              "include[0]: cannot read \"folder.json\"");
    EXPECT_EQ(errorOf(R"({ "include": ["empty.json"] })").find("syntax error"), 0u);
}

// --- inputs found by scripts/fuzz ----------------------------------------------------------------

/// Templates T1..Tn, each holding ten instances of the one before: 10^n objects from a file of
/// a few hundred bytes. Six levels kept the loader busy for minutes (the fuzzer's timeout).
std::string nestedInstances(int levels) {
    std::string templates = R"({ "name": "T0", "components": [ { "type": "Sprite" } ] })";
    for (int level = 1; level <= levels; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? ", " : "") + R"({ "instance": "@T)" +
                        std::to_string(level - 1) + R"(" })";
        templates += R"(, { "name": "T)" + std::to_string(level) + R"(", "children": [ )" +
                     children + " ] }";
    }
    return R"({ "templates": [ )" + templates + R"( ], "objects": [ { "instance": "@T)" +
           std::to_string(levels) + R"(" } ] })";
}

/// Templates T1..Tn, each holding one instance of the one before: a chain n deep.
std::string chainedInstances(int levels) {
    std::string templates = R"({ "name": "T0", "components": [ { "type": "Sprite" } ] })";
    for (int level = 1; level <= levels; ++level)
        templates += R"(, { "name": "T)" + std::to_string(level) +
                     R"(", "children": [ { "instance": "@T)" + std::to_string(level - 1) +
                     R"(" } ] })";
    return R"({ "templates": [ )" + templates + R"( ], "objects": [ { "instance": "@T)" +
           std::to_string(levels) + R"(" } ] })";
}

TEST_F(SceneFileTest, InstancesNestedBeyondAnySceneAreRefused) {
    // 600 levels in 30 kB took the fuzzer past its timeout: every object paid for every level.
    const std::string message = errorOf(chainedInstances(600));
    EXPECT_NE(message.find(": instance: instances nest more than 32 deep"), std::string::npos)
        << message;
    EXPECT_EQ(errorOf(chainedInstances(31)), "");
}

TEST_F(SceneFileTest, InstancesThatMultiplyWithoutEndAreRefused) {
    const std::string message = errorOf(nestedInstances(6));
    EXPECT_NE(message.find(": the scene would make more than 100000 objects and components "
                           "(instances expanded)"),
              std::string::npos)
        << message;
    EXPECT_EQ(errorOf(nestedInstances(3)), "") << "a thousand objects are a scene like ours";
}

}  // namespace
