/*
 * Resolves reference fields in a second step, after loading has recorded what was written for
 * them. note() files the written values under component and field name; resolve() then reflects
 * each noted component through a ResolvingVisitor, which looks its fields up and has a PathWalker
 * turn each path into an object. Components are held by plain pointer, so they must stay alive and
 * in place from note() to resolve().
 */
#include "engine/scene/References.h"

#include <algorithm>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Scene.h"

namespace engine {

namespace {

// "Canvas/Target" gives two parts and "Canvas" gives one, so the result has at least one part and
// callers may take front(). The parts are views into the given text, which must outlive them.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) return parts;
        path.remove_prefix(slash + 1);
    }
}

/// Finds the target of one written reference, or refuses it.
class PathWalker {
  public:
    PathWalker(const Scene& scene, const WrittenRef& ref) : scene_(scene), ref_(ref) {}

    /// nullptr for null.
    GameObject* target() const {
        const Json& v = *ref_.value;
        if (v.is_null()) return nullptr;
        const std::string& text = v.get_ref<const std::string&>();
        if (text.empty()) fail("an empty reference is written null");
        // A leading, trailing or doubled slash would make splitPath() return empty parts, which
        // would then be looked up as names.
        if (text.starts_with('/') || text.ends_with('/') || text.find("//") != std::string::npos)
            fail("\"" + text +
                 "\" is not a path (expected \"Parent/Child\", \"./Child\" or "
                 "\"@Template\")");
        if (text.starts_with('@')) return fromTemplate(text);
        // Only a whole first step of "." or ".." makes a path relative. A name that merely begins
        // with a dot, such as ".gun/Tip", is looked up from the roots.
        if (text == "." || text == ".." || text.starts_with("./") || text.starts_with("../"))
            return walk(ref_.holder, ref_.bound, splitPath(text), text);
        return fromRoot(text);
    }

  private:
    // For "@BulletGun/Muzzle" the first part picks the template and the walk goes on with
    // "Muzzle"; for "@BulletGun" nothing is left to walk and the root itself is the target. The
    // root is also the bound, so ".." cannot leave the template.
    GameObject* fromTemplate(const std::string& text) const {
        const auto parts = splitPath(std::string_view(text).substr(1));
        GameObject* root = unique(scene_.templates(), parts.front(), "", text);
        if (!root) fail("no template named \"" + std::string(parts.front()) + "\"");
        return walk(root, root, {parts.begin() + 1, parts.end()}, text);
    }

    GameObject* fromRoot(const std::string& text) const {
        const auto parts = splitPath(text);
        GameObject* root = unique(scene_.roots(), parts.front(), "", text);
        if (!root) fail("\"" + text + "\" finds no object");
        return walk(root, root, {parts.begin() + 1, parts.end()}, text);
    }

    // Follows the parts one at a time from `at`, which must not be null. Steps may be mixed:
    // "../Gun" goes to the parent and then down to its child Gun.
    GameObject* walk(GameObject* at, const GameObject* bound,
                     const std::vector<std::string_view>& parts, const std::string& text) const {
        for (std::string_view part : parts) {
            if (part == ".") continue;
            if (part == "..") {
                // The bound is compared before climbing, so a path may reach it but not pass it.
                // Without a bound the climb ends at a root, which means a relative path cannot
                // reach another root.
                if (at == bound || !at->parent())
                    fail("\"" + text + "\" climbs above " +
                         (bound ? "\"" + writtenPath(*bound) + "\"" : std::string("the scene")));
                at = at->parent();
                continue;
            }
            at = unique(at->children(), part, writtenPath(*at), text);
            if (!at) fail("\"" + text + "\" finds no object");
        }
        return at;
    }

    // Goes on searching after the first match, because a second object of that name makes the path
    // ambiguous. Returns nullptr for no match, so that each caller can word its own message.
    GameObject* unique(const std::vector<std::unique_ptr<GameObject>>& among, std::string_view name,
                       const std::string& under, const std::string& text) const {
        GameObject* found = nullptr;
        for (const auto& o : among) {
            if (o->name() != name) continue;
            if (found)
                fail("\"" + text + "\" is ambiguous: two objects named \"" + std::string(name) +
                     "\"" + (under.empty() ? "" : " under \"" + under + "\""));
            found = o.get();
        }
        return found;
    }

    [[noreturn]] void fail(const std::string& problem) const {
        ref_.doc->fail(*ref_.value, ref_.objectPath, ref_.field, problem);
    }

    const Scene& scene_;
    const WrittenRef& ref_;
};

}  // namespace

/// Visits one component's fields and points the noted reference fields at their targets.
class ResolvingVisitor final : public FieldVisitor {
  public:
    ResolvingVisitor(const Scene& scene, const References& refs, Component& component)
        : scene_(scene), refs_(refs), component_(component) {}

    // The overloads for plain values do nothing: those fields were filled when the JSON was read,
    // and only references wait for the finished tree.
    void field(const char*, int&) override {}
    void field(const char*, float&) override {}
    void field(const char*, bool&) override {}
    void field(const char*, std::string&) override {}
    void field(const char*, Color&) override {}
    void field(const char*, Vec2&) override {}
    void field(const char*, Vec3&) override {}
    void field(const char*, LayerMask&) override {}
    void field(const char*, std::vector<int>&) override {}
    void field(const char*, std::vector<float>&) override {}

    void field(const char* name, ObjectRef& v) override {
        if (const auto* written = noted(name)) v = objectRef(written->front());
    }
    void field(const char* name, std::vector<ObjectRef>& v) override {
        // The list is not resized here, so it must already hold at least as many items as were
        // noted.
        if (const auto* written = noted(name))
            for (std::size_t i = 0; i < written->size(); ++i)
                v[i] = objectRef((*written)[i]);
    }
    void field(const char* name, ComponentRefBase& v) override {
        if (const auto* written = noted(name)) point(v, v, written->front());
    }
    void field(const char* name, RefListBase& v) override {
        // The accepted type is asked of the list's prototype, while the item only receives the
        // result.
        if (const auto* written = noted(name))
            for (std::size_t i = 0; i < written->size(); ++i)
                point(v.at(i), v.prototype(), (*written)[i]);
    }

  private:
    // Returns nullptr for a field that was never noted, and the visitor then leaves it as it is.
    const std::vector<WrittenRef>* noted(const char* name) const {
        const auto it = refs_.noted_.find({&component_, name});
        return it == refs_.noted_.end() ? nullptr : &it->second;
    }

    ObjectRef objectRef(const WrittenRef& ref) const {
        GameObject* target = PathWalker(scene_, ref).target();
        return target ? target->ref() : ObjectRef();
    }

    void point(ComponentRefBase& handle, const ComponentRefBase& type,
               const WrittenRef& ref) const {
        GameObject* target = PathWalker(scene_, ref).target();
        // A written null clears the handle, even if it pointed at something before.
        if (!target) {
            handle.reset();
            return;
        }
        for (const auto& c : target->components())
            if (type.accepts(*c)) {
                handle.assign(c.get());
                return;
            }
        ref.doc->fail(*ref.value, ref.objectPath, ref.field,
                      "\"" + ref.value->get<std::string>() + "\" has no " + type.expectedType());
    }

    const Scene& scene_;
    const References& refs_;
    Component& component_;
};

std::string writtenPath(const GameObject& object) {
    return (object.isTemplate() ? "@" : "") + object.path();
}

void References::note(Component& component, const std::string& field,
                      std::vector<WrittenRef> written) {
    // A component enters order_ once, at its first note, however many fields it has; a later
    // override does not move it.
    if (known_.insert(&component).second) order_.push_back(&component);
    // The whole list is replaced, so an override with fewer items leaves none of the earlier ones
    // behind.
    noted_[{&component, field}] = std::move(written);
}

void References::resolve(const Scene& scene) const {
    for (Component* c : order_) {
        ResolvingVisitor visitor(scene, *this, *c);
        c->reflect(visitor);
    }
}

}  // namespace engine
