/*
 * Gathers a scene's documents by recursion: add() checks and stores one, then addIncludes() reads
 * the files it lists and hands each new one back to add(). The allowed folders must be set before
 * the first add(), because every include is tested against them. Two folders travel with each
 * document: the canonical one, from which its includes are resolved, and the one as written, which
 * only serves the names shown in errors.
 */
#include "engine/scene/SceneSources.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/Format.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

const char* const kTopLevelKeys[] = {"include", "layers", "layerPairsApart", "templates",
                                     "objects"};

/// The whole file, or nullopt when it is not a regular file that reads.
std::optional<std::string> readFile(const fs::path& path) {
    // With an error_code a missing or unreachable path gives false instead of an exception, so the
    // caller can report it in its own words.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file sets the fail bit on this stream, not on `in`, and so comes back as an empty
    // string rather than nullopt.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// Links are resolved as far as the path exists and the rest is tidied as text, so a file that is
// missing still gets a path that can be compared.
fs::path canonicalOrSelf(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? fs::absolute(p).lexically_normal() : c;
}

// Compares whole path parts, so both paths should be canonical. Against /a/assets,
// /a/assets/x.json gives "x.json" and is inside, while /a/assets2/x.json gives "../assets2/x.json"
// and is not. An empty result means that no relative path exists, as between different drives.
bool isInside(const fs::path& path, const fs::path& folder) {
    const fs::path rel = path.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

SceneSources SceneSources::fromFile(const std::string& path, const std::string& assetsRoot) {
    SceneSources sources;
    const fs::path assets = canonicalOrSelf(assetsRoot);
    const fs::path file = canonicalOrSelf(path);
    sources.allowedFolders_.push_back(assets);
    if (!isInside(file, assets)) sources.allowedFolders_.push_back(file.parent_path());

    const auto text = readFile(path);
    if (!text) throw SceneError(path, 0, 0, "", "", "cannot read the scene file");
    // Entered before the includes are followed, so a file that includes the scene back does not
    // load it twice.
    sources.seen_.push_back(file);
    sources.add(std::make_unique<JsonDocument>(path, *text), file.parent_path(),
                fs::path(path).parent_path(), true);
    return sources;
}

SceneSources SceneSources::fromText(const std::string& text, const std::string& fileName,
                                    const std::string& assetsRoot) {
    // Nothing goes into seen_ for the text itself, as it was not read from a file.
    SceneSources sources;
    const fs::path scenes = canonicalOrSelf(fs::path(assetsRoot) / "scenes");
    sources.allowedFolders_.push_back(canonicalOrSelf(assetsRoot));
    sources.add(std::make_unique<JsonDocument>(fileName, text), scenes, scenes, true);
    return sources;
}

void SceneSources::add(std::unique_ptr<JsonDocument> doc, const Path& folder,
                       const Path& shownFolder, bool isMain) {
    // Has to come first: addIncludes() takes "include" for a list without checking.
    checkTopLevel(*doc, isMain);
    // The document lives on the heap, so this reference holds after the pointer is moved and while
    // the recursion makes files_ grow.
    const JsonDocument& added = *doc;
    files_.push_back(SceneFile{std::move(doc), isMain});
    addIncludes(added, folder, shownFolder);
}

void SceneSources::checkTopLevel(const JsonDocument& doc, bool isMain) const {
    const Json& root = doc.root();
    if (!root.is_object()) doc.fail(root, "", "", "expected an object { \"objects\": [...] }");
    for (const auto& [key, value] : root.items()) {
        if (std::find(std::begin(kTopLevelKeys), std::end(kTopLevelKeys), key) ==
            std::end(kTopLevelKeys))
            doc.failAtKey(value, "", key,
                          "unknown key (expected include, layers, layerPairsApart, templates or "
                          "objects)");
        if (!value.is_array()) doc.fail(value, "", key, "expected a list");
        if (key == "objects" && !isMain)
            doc.failAtKey(value, "", key,
                          "an included file holds templates and layers only, not objects");
    }
}

void SceneSources::addIncludes(const JsonDocument& doc, const Path& folder,
                               const Path& shownFolder) {
    const auto it = doc.root().find("include");
    if (it == doc.root().end()) return;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& entry = (*it)[i];
        const std::string field = "include[" + std::to_string(i) + "]";
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty())
            doc.fail(entry, "", field, "expected a file path relative to this file");
        const std::string& written = entry.get_ref<const std::string&>();
        const Path relative(written);
        if (relative.is_absolute() || written.find('\\') != std::string::npos)
            doc.fail(entry, "", field, "expected a file path relative to this file");
        // The file system would read the path only up to a NUL: another file than named.
        if (hasControlCharacter(written))
            doc.fail(entry, "", field, "a file path cannot hold control characters");

        // Resolved before the folder test, so ".." is fine while the result stays inside: from
        // assets/scenes, "../shared/a.json" gives assets/shared/a.json.
        const Path target = canonicalOrSelf(folder / relative);
        if (!insideAllowedFolder(target))
            doc.fail(entry, "", field, "\"" + written + "\" leaves the assets folder");
        // Repeats are skipped without an error, whether two files share an include or a and b
        // include each other. Entering the target below before the recursion is what ends such a
        // cycle.
        if (std::find(seen_.begin(), seen_.end(), target) != seen_.end()) continue;

        const auto text = readFile(target);
        if (!text) doc.fail(entry, "", field, "cannot read \"" + written + "\"");
        seen_.push_back(target);
        const Path shown = (shownFolder / relative).lexically_normal();
        add(std::make_unique<JsonDocument>(shown.string(), *text), target.parent_path(),
            shown.parent_path(), false);
    }
}

bool SceneSources::insideAllowedFolder(const Path& canonical) const {
    return std::any_of(allowedFolders_.begin(), allowedFolders_.end(),
                       [&](const Path& folder) { return isInside(canonical, folder); });
}

}  // namespace engine
