#pragma once
// Builds a Scene from its parsed files: layers, every template, the scene's objects (template
// instances and their overrides included), then the references once the whole tree stands.
// Any problem throws SceneError and leaves the scene half-built: the World builds into a new
// scene and discards it then, so a running one is never touched.
#include <map>
#include <string>
#include <vector>

#include "engine/Registry.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/PlacementCheck.h"
#include "engine/scene/References.h"
#include "engine/scene/SceneSources.h"

namespace engine {

class GameObject;
class Scene;

class SceneAssembler {
  public:
    /// Objects and components one build may make, instances expanded: far beyond any scene,
    /// and a bound on a small file whose nested instances would multiply without end.
    static constexpr std::size_t kMaxBuilt = 100000;
    /// Instances within instances (a template's tree counted as the first): every object
    /// built pays for each level, so a long chain of templates would cost cubic time.
    static constexpr std::size_t kMaxInstanceDepth = 32;

    SceneAssembler(const Registry& registry, const SceneSources& sources);

    /// Fills `scene`, which must hold nothing yet.
    void build(Scene& scene);

  private:
    struct Template {
        const JsonDocument* doc;
        const Json* node;
    };
    /// Where an object is being built: in a template or in the scene, and the object above
    /// which relative references written here may not climb (nullptr: the scene's roots).
    struct Where {
        bool inTemplate = false;
        GameObject* bound = nullptr;
    };
    struct Override {
        std::string written;  // the path as the file wrote it
        const Json* entry;
        GameObject* matched = nullptr;
    };
    /// An instance being built, with its overrides by normalised relative path.
    struct OverrideScope {
        const JsonDocument* doc;
        GameObject* root;
        GameObject* bound;  // for references written in the overrides
        std::string templateName;
        std::map<std::string, Override> overrides;
    };

    void indexTemplates();
    void buildTemplates();
    void buildObjects();

    GameObject& buildNode(const JsonDocument& doc, const Json& node, GameObject* parent,
                          const Where& where, const std::string& slot);
    void fillNode(const JsonDocument& doc, const Json& node, GameObject& obj, const Where& where);
    void fillInstance(const JsonDocument& doc, const Json& node, GameObject& obj,
                      const Where& where);
    void buildComponents(const JsonDocument& doc, const Json& list, GameObject& obj,
                         const Where& where);
    void buildChildren(const JsonDocument& doc, const Json& list, GameObject& obj,
                       const Where& where);
    void applyProperty(const JsonDocument& doc, const std::string& key, const Json& value,
                       GameObject& obj) const;

    OverrideScope openScope(const JsonDocument& doc, const Json* overrides, GameObject& root,
                            const Where& where, const std::string& templateName) const;
    void closeScope(const OverrideScope& scope) const;
    /// Applies what every open instance overrides on `obj`, innermost first, so that the
    /// outer instance (written later, closer to the scene) wins.
    void applyOverrides(GameObject& obj);
    void applyOverride(const OverrideScope& scope, const Override& o, GameObject& obj);

    /// The name a node gives its object: its own, or for an instance its template's.
    std::string nameOf(const JsonDocument& doc, const Json& node, const std::string& parentPath,
                       const std::string& slot) const;
    const Template& templateFor(const JsonDocument& doc, const Json& instance,
                                const std::string& path) const;
    GameObject& make(const std::string& name, GameObject* parent, const Where& where);
    /// Counts one more object or component, written at `at`; throws past kMaxBuilt.
    void countBuilt(const JsonDocument& doc, const Json& at, const std::string& path,
                    const std::string& field);
    JsonFieldReader::Context fieldContext(const JsonDocument& doc, GameObject& holder,
                                          GameObject* bound);

    const Registry& registry_;
    const SceneSources& sources_;
    LayerTable layers_;
    std::map<std::string, Template> templates_;
    Scene* scene_ = nullptr;
    References references_;
    PlacementCheck placements_;
    std::vector<OverrideScope> scopes_;    // open instances, outermost first
    std::vector<std::string> instancing_;  // templates being built, against cycles
    std::size_t built_ = 0;                // objects and components made so far
    std::size_t listEntries_ = 0;          // list items read so far (JsonFieldReader)
};

}  // namespace engine
