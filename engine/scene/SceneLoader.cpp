/*
 * Turns a scene's path, text or name into something that can be built. Both load calls read and
 * parse all their input into a temporary ParsedScene and only then build it into the caller's
 * scene, so input that fails to parse leaves that scene untouched. The registry is held by
 * reference and must outlive the loader.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/Format.h"
#include "engine/Scene.h"
#include "engine/scene/ParsedScene.h"
#include "engine/scene/SceneSources.h"

namespace engine {

namespace {

/// "file:line:column: object path: field: problem", leaving out the parts that are unknown.
std::string sceneErrorText(const std::string& file, int line, int column,
                           const std::string& objectPath, const std::string& field,
                           const std::string& problem) {
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line) + ":" + std::to_string(column);
    if (!objectPath.empty()) text += ": " + objectPath;
    if (!field.empty()) text += ": " + field;
    // A file may put any byte into a name or a path: the message stays one plain line.
    return escapeControlCharacters(text + ": " + problem);
}

}  // namespace

// The base class is initialised first, so the message is composed before the moves below empty the
// parameters.
SceneError::SceneError(std::string file_, int line_, int column_, std::string objectPath_,
                       std::string field_, std::string problem_)
    : EngineError(sceneErrorText(file_, line_, column_, objectPath_, field_, problem_)),
      file(std::move(file_)),
      objectPath(std::move(objectPath_)),
      fieldName(std::move(field_)),
      problem(std::move(problem_)),
      line(line_),
      column(column_) {}

SceneLoader::SceneLoader(const Registry& registry, std::string assetsRoot)
    : registry_(registry), assetsRoot_(std::move(assetsRoot)) {}

void SceneLoader::loadFile(Scene& scene, const std::string& path) const {
    parseFile(path).build(scene);
}

void SceneLoader::loadText(Scene& scene, const std::string& text,
                           const std::string& fileName) const {
    ParsedScene(registry_, SceneSources::fromText(text, fileName, assetsRoot_)).build(scene);
}

ParsedScene SceneLoader::parseFile(const std::string& path) const {
    return ParsedScene(registry_, SceneSources::fromFile(path, assetsRoot_));
}

std::string SceneLoader::pathForScene(const std::string& name) const {
    // This looks at the text alone: "a..b" is refused as well, and a missing file shows only when
    // it is read.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find("..") != std::string::npos)
        throw SceneError(name, 0, 0, "", "", "a scene is named by a plain file name");
    return assetsRoot_ + "/scenes/" + name + ".json";
}

}  // namespace engine
