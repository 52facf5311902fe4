/*
 * Turns a scene into one JSON value by walking its root and template objects depth first. Each
 * object becomes a flat entry, and each of its components is asked to reflect itself into a
 * FieldDumper, which converts the fields it is shown to JSON. The layer names come from the
 * scene's physics and are passed down the whole walk, so that layers appear by name.
 */
#include "engine/scene/Dump.h"

#include <charconv>
#include <cmath>

#include "engine/FloatChars.h"
#include "engine/GameObject.h"
#include "engine/Reflect.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/References.h"

namespace engine {

namespace {

using nlohmann::json;

/// The float as the shortest decimal that reads back as it (0.1f shows as 0.1, not as
/// 0.100000001490116); null when it is not finite, which JSON cannot hold.
json number(float f) {
    if (!std::isfinite(f)) return nullptr;
    char text[32];
    const char* end = floatToChars(text, text + sizeof text, f);
    // The short text is parsed back as a double because that is what the JSON value stores;
    // widening f directly would bring the extra digits back.
    double d = 0;
    doubleFromChars(text, end, d);
    return d;
}

json vec(Vec2 v) {
    return json::array({number(v.x), number(v.y)});
}
json vec(Vec3 v) {
    return json::array({number(v.x), number(v.y), number(v.z)});
}
json colour(Color c) {
    return json::array({number(c.r), number(c.g), number(c.b), number(c.a)});
}

json pathOf(const GameObject* o) {
    // Both branches are made json explicitly, since the conditional needs one common type. A
    // missing object becomes null.
    return o ? json(writtenPath(*o)) : json(nullptr);
}

// A layer outside the name list still gets a readable form: with 3 names, layer 2 gives the last
// name and layer 7 gives "#7".
std::string layerName(const std::vector<std::string>& names, int layer) {
    return layer >= 0 && static_cast<std::size_t>(layer) < names.size()
               ? names[static_cast<std::size_t>(layer)]
               : "#" + std::to_string(layer);
}

/// Writes each reflected field as the value a scene file would hold.
class FieldDumper final : public FieldVisitor {
  public:
    // Keeps references to both arguments, so the output object and the layer names must outlive
    // the dumper.
    FieldDumper(json& out, const std::vector<std::string>& layers) : out_(out), layers_(layers) {}

    void field(const char* name, int& v) override { out_[name] = v; }
    void field(const char* name, float& v) override { out_[name] = number(v); }
    void field(const char* name, bool& v) override { out_[name] = v; }
    void field(const char* name, std::string& v) override { out_[name] = v; }
    void field(const char* name, Color& v) override { out_[name] = colour(v); }
    void field(const char* name, Vec2& v) override { out_[name] = vec(v); }
    void field(const char* name, Vec3& v) override { out_[name] = vec(v); }
    void field(const char* name, LayerMask& v) override {
        json names = json::array();
        // Tests all 32 bits of the mask, so a set layer without a name is still listed, as "#n".
        // An empty mask gives an empty array.
        for (int layer = 0; layer < 32; ++layer)
            if (v.contains(layer)) names.push_back(layerName(layers_, layer));
        out_[name] = std::move(names);
    }
    void field(const char* name, ObjectRef& v) override { out_[name] = pathOf(v.tryGet()); }
    void field(const char* name, ComponentRefBase& v) override { out_[name] = ownerPath(v); }
    void field(const char* name, std::vector<int>& v) override { out_[name] = v; }
    // Goes item by item so that each float gets its short form, and a non-finite one becomes null
    // in its place without shifting the others.
    void field(const char* name, std::vector<float>& v) override {
        json items = json::array();
        for (float f : v)
            items.push_back(number(f));
        out_[name] = std::move(items);
    }
    void field(const char* name, std::vector<ObjectRef>& v) override {
        json items = json::array();
        for (const ObjectRef& r : v)
            items.push_back(pathOf(r.tryGet()));
        out_[name] = std::move(items);
    }
    void field(const char* name, RefListBase& v) override {
        json items = json::array();
        for (std::size_t i = 0; i < v.size(); ++i)
            items.push_back(ownerPath(v.at(i)));
        out_[name] = std::move(items);
    }

  private:
    // A component reference is written as the path of the object that owns the component; the
    // component's type is not part of the value. An unset reference gives null.
    static json ownerPath(const ComponentRefBase& ref) {
        const Component* c = ref.tryGetBase();
        return c ? pathOf(&c->object()) : json(nullptr);
    }

    json& out_;
    const std::vector<std::string>& layers_;
};

json dumpObject(const GameObject& o, const std::vector<std::string>& layers) {
    json components = json::array();
    for (const auto& c : o.components()) {
        // Starts as an empty object so that a component reflecting no fields shows {} and not
        // null. The dumper writes into it by reference, so it may be moved out only after
        // reflect() returns.
        json fields = json::object();
        FieldDumper dumper(fields, layers);
        c->reflect(dumper);
        components.push_back({{"type", c->typeName()}, {"fields", std::move(fields)}});
    }
    return {{"path", writtenPath(o)},
            {"name", o.name()},
            {"tag", o.tag},
            {"layer", layerName(layers, o.layer())},
            {"active", o.activeSelf()},
            {"activeInScene", o.activeInScene()},
            {"position", vec(o.position())},
            {"angle", number(o.eulerAngles().z)},
            {"scale", vec(o.lossyScale())},
            {"components", std::move(components)}};
}

// Adds the parent before its children, all into the same flat array; the nesting can be read only
// from each entry's path.
void dumpTree(const GameObject& o, const std::vector<std::string>& layers, json& out) {
    out.push_back(dumpObject(o, layers));
    for (const auto& child : o.children())
        dumpTree(*child, layers, out);
}

json dumpForest(const std::vector<std::unique_ptr<GameObject>>& roots,
                const std::vector<std::string>& layers) {
    // Made an array up front so that a scene without roots or templates gives [] and not null.
    json out = json::array();
    for (const auto& root : roots)
        dumpTree(*root, layers, out);
    return out;
}

}  // namespace

nlohmann::json dumpScene(const Scene& scene) {
    const auto& layers = scene.physics().layerNames();
    const Time& time = scene.world().time();
    return {{"scene", scene.name()},
            {"frames", time.frameCount()},
            {"unscaledTime", time.unscaledTime()},
            {"gameTime", time.nowPrecise()},
            {"timeScale", number(time.timeScale())},
            {"objects", dumpForest(scene.roots(), layers)},
            {"templates", dumpForest(scene.templates(), layers)}};
}

}  // namespace engine
