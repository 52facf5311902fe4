/*
 * Builds a scene's object tree from its parsed files, expanding template instances and applying
 * their overrides on the way. build() indexes the templates by name, builds them, builds the
 * objects, then checks placements and resolves references, which both need the finished tree.
 * fillNode() does the recursive work and turns to fillInstance() for an instance, which runs
 * fillNode() again on the template's JSON. Two stacks follow that recursion: instancing_ names the
 * templates being expanded, and scopes_ holds the overrides still open for the objects being made.
 */
#include "engine/scene/SceneAssembler.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/scene/ValueReader.h"

namespace engine {

namespace {

const char* const kObjectKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                   "rotation", "scale", "components", "children"};
// An instance has no "components" or "children" of its own: they come from its template and are
// changed through "overrides".
const char* const kInstanceKeys[] = {"instance", "name",     "tag",   "layer",    "active",
                                     "position", "rotation", "scale", "overrides"};
// The keys applyProperty() handles, accepted on objects, instances and overrides alike. "name" is
// not among them, so an override cannot rename the object its path has just found.
const char* const kPropertyKeys[] = {"tag", "layer", "active", "position", "rotation", "scale"};

template <std::size_t N>
bool among(const char* const (&keys)[N], const std::string& key) {
    // Comparing with a std::string key makes this a comparison of text, not of pointers.
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

template <std::size_t N>
std::string listOf(const char* const (&keys)[N]) {
    std::string out;
    for (const char* k : keys)
        out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

std::string slotName(const char* list, std::size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// Names become steps of reference and override paths, so a name that would read as path syntax is
// refused. An '@' is refused only at the start.
void checkName(const JsonDocument& doc, const Json& v, const std::string& path,
               const std::string& field) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        doc.fail(v, path, field, "expected a name");
    const std::string& name = v.get_ref<const std::string&>();
    if (name.find('/') != std::string::npos)
        doc.fail(v, path, field, "a name cannot hold '/' (paths are made with it)");
    if (name == "." || name == ".." || name.starts_with('@'))
        doc.fail(v, path, field, "\"" + name + "\" cannot be a name (paths give it a meaning)");
}

/// "." for the instance root, else the names below it joined by '/'.
std::string pathBelow(const GameObject& root, const GameObject& obj) {
    // Built from the object upwards: Muzzle under Barrel under the root gives "Barrel/Muzzle".
    // `obj` must be `root` or lie below it, or the climb would run past the top of the tree.
    std::string path;
    for (const GameObject* at = &obj; at != &root; at = at->parent())
        path = path.empty() ? at->name() : at->name() + "/" + path;
    return path.empty() ? "." : path;
}

/// An override key as pathBelow() writes it, or nullopt when it is no such path.
std::optional<std::string> normalisedOverridePath(const std::string& key) {
    if (key == ".") return key;
    // "./Barrel" and "Barrel" both become "Barrel", so one object has one key. A bare "./" leaves
    // nothing and is refused.
    std::string path = key.starts_with("./") ? key.substr(2) : key;
    if (path.empty() || path.starts_with('/') || path.ends_with('/') ||
        path.find("//") != std::string::npos)
        return std::nullopt;
    // Checks each step between slashes. For "A/B" (size 3) the steps start at 0 and 2; the last
    // one ends at path.size(), which moves start to 4 and ends the loop.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part == "." || part == "..") return std::nullopt;
        start = end + 1;
    }
    return path;
}

}  // namespace

// The layer table is read here, so a fault in the layers throws before build() is called.
SceneAssembler::SceneAssembler(const Registry& registry, const SceneSources& sources)
    : registry_(registry), sources_(sources), layers_(sources) {}

void SceneAssembler::build(Scene& scene) {
    // Set first because make() creates its objects through scene_.
    scene_ = &scene;
    layers_.applyTo(scene.physics());
    // All names are indexed before anything is built, so a template may instance one listed later
    // or in another file.
    indexTemplates();
    buildTemplates();
    buildObjects();
    placements_.check(scene);
    references_.resolve(scene);
}

// --- templates and roots ------------------------------------------------------------------

void SceneAssembler::indexTemplates() {
    for (const SceneFile& file : sources_.files()) {
        const JsonDocument& doc = *file.doc;
        const auto list = doc.root().find("templates");
        if (list == doc.root().end()) continue;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& node = (*list)[i];
            const std::string slot = slotName("templates", i);
            if (!node.is_object()) doc.fail(node, "", slot, "expected an object");
            const auto name = node.find("name");
            if (name == node.end()) doc.fail(node, "", slot, "a template needs a \"name\"");
            checkName(doc, *name, "", slot + ".name");
            const std::string& text = name->get_ref<const std::string&>();
            // emplace() keeps an existing entry, so for a duplicate `it` is the first template of
            // that name and supplies the position in the message. Names are shared by all files.
            const auto [it, added] = templates_.emplace(text, Template{&doc, &node});
            if (!added) {
                const SourcePos first = it->second.doc->positionOf((*it->second.node)["name"]);
                doc.fail(*name, "", slot + ".name",
                         "a template named \"" + text + "\" already exists (" +
                             it->second.doc->fileName() + ":" + std::to_string(first.line) + ":" +
                             std::to_string(first.column) + ")");
            }
        }
    }
}

void SceneAssembler::buildTemplates() {
    for (const SceneFile& file : sources_.files()) {
        const auto list = file.doc->root().find("templates");
        if (list == file.doc->root().end()) continue;
        for (const Json& node : *list) {
            const std::string& name = node["name"].get_ref<const std::string&>();
            // The root does not exist yet and so cannot be given as the bound; make() reads only
            // inTemplate.
            GameObject& root = make(name, nullptr, Where{true, nullptr});
            placements_.note(root, *file.doc, node);
            // While its own body is filled, the template counts as being expanded, so an instance
            // of itself inside it is refused.
            instancing_.push_back(name);
            fillNode(*file.doc, node, root, Where{true, &root});
            instancing_.pop_back();
        }
    }
}

void SceneAssembler::buildObjects() {
    // Objects come from the first file only, while templates and layers are taken from every file.
    const JsonDocument& doc = *sources_.files().front().doc;
    const auto list = doc.root().find("objects");
    if (list == doc.root().end()) return;
    for (std::size_t i = 0; i < list->size(); ++i)
        buildNode(doc, (*list)[i], nullptr, Where{false, nullptr}, slotName("objects", i));
}

// --- objects ------------------------------------------------------------------------------

GameObject& SceneAssembler::buildNode(const JsonDocument& doc, const Json& node, GameObject* parent,
                                      const Where& where, const std::string& slot) {
    const std::string parentPath = parent ? writtenPath(*parent) : "";
    if (!node.is_object()) doc.fail(node, parentPath, slot, "expected an object");
    // Counted before the object is made, so the limit stops a scene before it grows past it.
    countBuilt(doc, node, parentPath, slot);
    GameObject& obj = make(nameOf(doc, node, parentPath, slot), parent, where);
    placements_.note(obj, doc, node);
    fillNode(doc, node, obj, where);
    return obj;
}

void SceneAssembler::fillNode(const JsonDocument& doc, const Json& node, GameObject& obj,
                              const Where& where) {
    // The "instance" key alone decides how a node is read. A template's own node may have it too,
    // in which case the expansion goes on through the next template with the same object.
    if (node.contains("instance")) return fillInstance(doc, node, obj, where);
    for (const auto& [key, value] : node.items()) {
        if (!among(kObjectKeys, key))
            doc.failAtKey(value, writtenPath(obj), key,
                          "unknown key (an object has " + listOf(kObjectKeys) + ")");
        if (among(kPropertyKeys, key)) applyProperty(doc, key, value, obj);
    }
    if (const auto c = node.find("components"); c != node.end())
        buildComponents(doc, *c, obj, where);
    // Has to follow buildComponents(), since an override looks for its component on the object. An
    // override also has to come after the node's own values in order to replace them.
    applyOverrides(obj);
    if (const auto c = node.find("children"); c != node.end()) buildChildren(doc, *c, obj, where);
}

void SceneAssembler::fillInstance(const JsonDocument& doc, const Json& node, GameObject& obj,
                                  const Where& where) {
    const std::string path = writtenPath(obj);
    for (const auto& [key, value] : node.items())
        if (!among(kInstanceKeys, key))
            doc.failAtKey(value, path, key,
                          "unknown key (an instance has " + listOf(kInstanceKeys) + ")");
    const Json& instance = node["instance"];
    const Template& tpl = templateFor(doc, instance, path);
    const std::string name = (*tpl.node)["name"].get<std::string>();
    // If A instances B and B instances A, the second A is found on the stack and refused; without
    // this the expansion would not end by itself before the depth limit.
    if (std::find(instancing_.begin(), instancing_.end(), name) != instancing_.end())
        doc.fail(instance, path, "instance", "the template \"" + name + "\" would hold itself");
    if (instancing_.size() >= kMaxInstanceDepth)
        doc.fail(instance, path, "instance",
                 "instances nest more than " + std::to_string(kMaxInstanceDepth) + " deep");

    const auto overrides = node.find("overrides");
    // Opened before the template is expanded, because overrides are matched while its objects are
    // being built. The scope keeps the surrounding bound, as the overrides were written outside
    // the template.
    scopes_.push_back(
        openScope(doc, overrides == node.end() ? nullptr : &*overrides, obj, where, name));
    instancing_.push_back(name);
    // The template's own document goes along with its node, so that errors point into the right
    // file. The instance root becomes the bound for relative paths in the template's text.
    fillNode(*tpl.doc, *tpl.node, obj, Where{where.inTemplate, &obj});
    instancing_.pop_back();
    // The instance's own placement wins over its template's.
    for (const auto& [key, value] : node.items())
        if (among(kPropertyKeys, key)) applyProperty(doc, key, value, obj);
    // Only now is the whole subtree built, so an override still unmatched names nothing. Nested
    // instances have removed their own scopes, which leaves this one at the back.
    closeScope(scopes_.back());
    scopes_.pop_back();
}

void SceneAssembler::buildComponents(const JsonDocument& doc, const Json& list, GameObject& obj,
                                     const Where& where) {
    const std::string path = writtenPath(obj);
    if (!list.is_array()) doc.fail(list, path, "components", "expected a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string slot = slotName("components", i);
        if (!entry.is_object()) doc.fail(entry, path, slot, "expected {\"type\": ..., fields}");
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_string())
            doc.fail(type == entry.end() ? entry : *type, path, slot + ".type",
                     "expected a component type name");
        // Components share the limit with objects.
        countBuilt(doc, entry, path, slot);
        auto component = registry_.create(type->get<std::string>());
        if (!component)
            doc.fail(*type, path, slot + ".type",
                     "unknown component type \"" + type->get<std::string>() + "\"");
        // "type" picks the component and is not a field, so the reader is told to let it pass. A
        // refused field throws before the object takes the component.
        JsonFieldReader(fieldContext(doc, obj, where.bound), *component, entry).read("type");
        obj.addComponent(std::move(component));
    }
}

// Children are built with the parent's Where, so relative paths anywhere in one written tree share
// the same bound.
void SceneAssembler::buildChildren(const JsonDocument& doc, const Json& list, GameObject& obj,
                                   const Where& where) {
    if (!list.is_array()) doc.fail(list, writtenPath(obj), "children", "expected a list");
    for (std::size_t i = 0; i < list.size(); ++i)
        buildNode(doc, list[i], &obj, where, slotName("children", i));
}

// Position, rotation and scale are set relative to the parent. A key outside kPropertyKeys would
// fall through without effect, so callers filter with among() first.
void SceneAssembler::applyProperty(const JsonDocument& doc, const std::string& key,
                                   const Json& value, GameObject& obj) const {
    const ValueReader reader(doc, writtenPath(obj), key);
    if (key == "tag")
        obj.tag = reader.toText(value);
    else if (key == "layer")
        obj.setLayer(reader.toLayer(value, layers_));
    else if (key == "active")
        obj.setActive(reader.toBool(value));
    else if (key == "position")
        obj.setLocalPosition(reader.toVec3(value));
    else if (key == "rotation")
        obj.setLocalRotation(reader.toRotation(value));
    else if (key == "scale")
        obj.setLocalScale(reader.toScale(value));
}

// --- instances ----------------------------------------------------------------------------

SceneAssembler::OverrideScope SceneAssembler::openScope(const JsonDocument& doc,
                                                        const Json* overrides, GameObject& root,
                                                        const Where& where,
                                                        const std::string& templateName) const {
    OverrideScope scope{&doc, &root, where.bound, templateName, {}};
    // An instance without overrides still gets an empty scope, so that fillInstance() can push and
    // pop without a special case.
    if (!overrides) return scope;
    const std::string path = writtenPath(root);
    if (!overrides->is_object())
        doc.fail(*overrides, path, "overrides",
                 "expected {\"Child/Path\": {\"ComponentType\": {\"field\": value}}}");
    for (const auto& [key, entry] : overrides->items()) {
        const auto normalised = normalisedOverridePath(key);
        if (!normalised)
            doc.failAtKey(entry, path, "overrides",
                          "\"" + key +
                              "\" is not a path inside the instance (expected \".\" or "
                              "\"Child/Path\")");
        // The key as written is kept beside the normalised one for messages. "Barrel" and
        // "./Barrel" in one block collide here and are refused.
        const auto [it, added] = scope.overrides.emplace(*normalised, Override{key, &entry});
        if (!added)
            doc.failAtKey(
                entry, path, "overrides",
                "\"" + key + "\" names the same object as \"" + it->second.written + "\"");
    }
    return scope;
}

void SceneAssembler::closeScope(const OverrideScope& scope) const {
    for (const auto& [path, o] : scope.overrides)
        if (!o.matched)
            scope.doc->failAtKey(
                *o.entry, writtenPath(*scope.root), "overrides",
                "\"" + o.written + "\" matches no object of @" + scope.templateName);
}

// Called once for each object, after any chain of instances has reached a plain node. Every open
// scope's root is this object or an ancestor, as pathBelow() requires. Muzzle in a nested instance
// Gun is "Muzzle" to the inner scope and "Gun/Muzzle" to the outer one.
void SceneAssembler::applyOverrides(GameObject& obj) {
    // Runs from the innermost scope outwards, so when two overrides set the same component field,
    // the outer one is written last and stays.
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        const auto it = scope->overrides.find(pathBelow(*scope->root, obj));
        if (it == scope->overrides.end()) continue;
        Override& o = it->second;
        // Two siblings of one name give the same path. The first one marks the entry, and the
        // second is refused here rather than changed as well.
        if (o.matched)
            scope->doc->failAtKey(*o.entry, writtenPath(*scope->root), "overrides",
                                  "\"" + o.written + "\" matches two objects of @" +
                                      scope->templateName + ": the path must be unique");
        o.matched = &obj;
        applyOverride(*scope, o, obj);
    }
}

void SceneAssembler::applyOverride(const OverrideScope& scope, const Override& o, GameObject& obj) {
    const JsonDocument& doc = *scope.doc;
    const std::string path = writtenPath(obj);
    if (!o.entry->is_object())
        doc.fail(*o.entry, writtenPath(*scope.root), "overrides",
                 "expected {\"ComponentType\": {\"field\": value}}");
    for (const auto& [key, value] : o.entry->items()) {
        if (among(kPropertyKeys, key)) {
            applyProperty(doc, key, value, obj);
            continue;
        }
        // A type the registry does not know gets a different message from a known type that this
        // object lacks.
        if (!registry_.has(key))
            doc.failAtKey(value, path, key,
                          "unknown component type (or property: " + listOf(kPropertyKeys) + ")");
        Component* target = nullptr;
        // The search goes on after a match, because a type name cannot say which of two equal
        // components is meant.
        for (const auto& c : obj.components()) {
            if (key != c->typeName()) continue;
            if (target)
                doc.failAtKey(value, path, key,
                              "two " + key + " on this object: an override cannot tell them apart");
            target = c.get();
        }
        if (!target) doc.failAtKey(value, path, key, "no " + key + " on this object to override");
        if (!value.is_object()) doc.fail(value, path, key, "expected {\"field\": value}");
        // Reads over the values the template gave, so fields the override does not name keep them.
        // No key is excepted here, as the type is already given by the outer key.
        JsonFieldReader(fieldContext(doc, obj, scope.bound), *target, value).read();
    }
}

// --- helpers ------------------------------------------------------------------------------

std::string SceneAssembler::nameOf(const JsonDocument& doc, const Json& node,
                                   const std::string& parentPath, const std::string& slot) const {
    if (const auto name = node.find("name"); name != node.end()) {
        checkName(doc, *name, parentPath, slot + ".name");
        return name->get<std::string>();
    }
    // An unnamed instance takes its template's name: {"instance": "@Gun"} makes an object called
    // "Gun".
    if (const auto instance = node.find("instance"); instance != node.end())
        return (*templateFor(doc, *instance, parentPath).node)["name"].get<std::string>();
    doc.fail(node, parentPath, slot, "an object needs a \"name\"");
}

const SceneAssembler::Template& SceneAssembler::templateFor(const JsonDocument& doc,
                                                            const Json& instance,
                                                            const std::string& path) const {
    if (!instance.is_string() || !instance.get_ref<const std::string&>().starts_with('@'))
        doc.fail(instance, path, "instance", "expected \"@TemplateName\"");
    // Everything after '@' is the name. "@Gun/Barrel" finds nothing, since template names hold no
    // '/': an instance is always of a whole template.
    const std::string name = instance.get<std::string>().substr(1);
    const auto it = templates_.find(name);
    if (it == templates_.end())
        doc.fail(instance, path, "instance", "no template named \"" + name + "\"");
    return it->second;
}

void SceneAssembler::countBuilt(const JsonDocument& doc, const Json& at, const std::string& path,
                                const std::string& field) {
    // Counts first and compares afterwards: item number kMaxBuilt is still made and the next one
    // is refused. The parts of a template count again for each instance of it.
    if (++built_ > kMaxBuilt)
        doc.fail(at, path, field,
                 "the scene would make more than " + std::to_string(kMaxBuilt) +
                     " objects and components (instances expanded)");
}

// Inside a template, no parent means the template's root. Children of an instance within a
// template are made as template parts as well.
GameObject& SceneAssembler::make(const std::string& name, GameObject* parent, const Where& where) {
    if (!where.inTemplate) return scene_->create(name, parent);
    return parent ? scene_->createTemplateChild(*parent, name) : scene_->createTemplate(name);
}

// The context refers to listEntries_ itself rather than a copy, so all readers of this build add
// to one count.
JsonFieldReader::Context SceneAssembler::fieldContext(const JsonDocument& doc, GameObject& holder,
                                                      GameObject* bound) {
    return JsonFieldReader::Context{doc,     layers_, references_, writtenPath(holder),
                                    &holder, bound,   listEntries_};
}

}  // namespace engine
