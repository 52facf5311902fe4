#pragma once
// Fills a component's fields from one JSON object of a scene file ({"type": ..., "field": ...}
// or an instance override). Fields the object does not name keep what they hold, so the
// members' initialisers are the start values; reference fields are only noted (References).
#include <string>
#include <vector>

#include "engine/Reflect.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/References.h"
#include "engine/scene/ValueReader.h"

namespace engine {

class Component;
class GameObject;

class JsonFieldReader final : public FieldVisitor {
  public:
    struct Context {
        const JsonDocument& doc;
        const LayerTable& layers;
        References& references;
        std::string objectPath;
        GameObject* holder;
        GameObject* bound;  // see WrittenRef::bound
        /// List items read so far in this build, shared by every reader of it.
        std::size_t& listEntries;
    };
    /// List items one build may read, instances expanded: a small file that instances a long
    /// list many times would otherwise cost memory without end.
    static constexpr std::size_t kMaxListEntries = 1000000;

    JsonFieldReader(Context context, Component& component, const Json& fields);

    /// Reads every field named in the JSON object, then refuses a key that names no field
    /// (`ignoredKey`, e.g. "type", excepted).
    void read(const char* ignoredKey = nullptr);

    void field(const char* name, int& v) override;
    void field(const char* name, float& v) override;
    void field(const char* name, bool& v) override;
    void field(const char* name, std::string& v) override;
    void field(const char* name, Color& v) override;
    void field(const char* name, Vec2& v) override;
    void field(const char* name, Vec3& v) override;
    void field(const char* name, LayerMask& v) override;
    void field(const char* name, ObjectRef& v) override;
    void field(const char* name, ComponentRefBase& v) override;
    void field(const char* name, std::vector<int>& v) override;
    void field(const char* name, std::vector<float>& v) override;
    void field(const char* name, std::vector<ObjectRef>& v) override;
    void field(const char* name, RefListBase& v) override;

  private:
    /// The value written for `name` (nullptr when none); notes the name either way.
    const Json* find(const char* name);
    WrittenRef written(const Json& value, const std::string& field) const;
    void noteOne(const char* name, const Json& value);
    /// Notes every item of a reference list; returns how many there are.
    std::size_t noteList(const char* name, const Json& value);
    std::string label(const char* name) const;
    /// Refuses a number above the field's bound, if it has one (kFieldBounds).
    void checkBound(const char* name, const Json& at, float v) const;
    /// The list `v` of field `name`, counted against kMaxListEntries.
    const Json& counted(const char* name, const Json& v);
    ValueReader reader(const char* name) const;

    Context context_;
    Component& component_;
    const Json& fields_;
    std::vector<std::string> known_;
};

}  // namespace engine
