/*
 * Fills a component's fields from a JSON object by acting as the visitor that the component's
 * reflect() calls. Each field() overload looks up its key, which also records the name as known,
 * and converts the value if it is present; an absent key leaves the field as it was. After
 * reflection, read() rejects keys that no field asked for. References are not resolved here: they
 * are checked for form, noted in the context's reference list and left empty in the component.
 */
#include "engine/scene/JsonFieldReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/Component.h"
#include "engine/Format.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/ValueReader.h"

namespace engine {

namespace {

/// Text fields that name a file under assets/sprites.
bool isSpriteField(const char* type, const char* field) {
    // The same field name on another component type is read as ordinary text, so both names must
    // match.
    return std::strcmp(field, "image") == 0 &&
           (std::strcmp(type, "Sprite") == 0 || std::strcmp(type, "Image") == 0);
}

// An inclusive upper limit for one numeric field of one component type.
struct FieldBound {
    const char* type;
    const char* field;
    float max;
};

/// Designer values the engine could not run with at any size: each unit costs memory.
const FieldBound kFieldBounds[] = {
    {"ParticleEffect", "burst", static_cast<float>(ParticleEffect::kMaxBurst)},
    {"ParticleEffect", "rate", ParticleEffect::kMaxRate},
};

// Returns null for a field without a limit, which is the case for all but the listed pairs.
const FieldBound* boundOf(const char* type, const char* field) {
    for (const FieldBound& b : kFieldBounds)
        if (std::strcmp(field, b.field) == 0 && std::strcmp(type, b.type) == 0) return &b;
    return nullptr;
}

}  // namespace

JsonFieldReader::JsonFieldReader(Context context, Component& component, const Json& fields)
    : context_(std::move(context)), component_(component), fields_(fields) {}

// Reflection must come first, because it fills known_; checked earlier, every key would look
// unknown. `ignoredKey` lets the caller keep one key of its own among the fields, and null means
// there is none.
void JsonFieldReader::read(const char* ignoredKey) {
    component_.reflect(*this);
    for (const auto& [key, value] : fields_.items()) {
        if (ignoredKey && key == ignoredKey) continue;
        if (std::find(known_.begin(), known_.end(), key) != known_.end()) continue;
        std::string fields;
        for (const std::string& k : known_)
            fields += (fields.empty() ? "" : ", ") + k;
        // Stops at the first unknown key and points at the key, not its value. A misspelt "brust"
        // in a ParticleEffect is reported as "ParticleEffect.brust", followed by the names it does
        // have.
        context_.doc.failAtKey(value, context_.objectPath, label(key.c_str()),
                               "unknown field (" + std::string(component_.typeName()) +
                                   (known_.empty() ? " has no fields)" : " has: " + fields + ")"));
    }
}

// Records the name even when the key is absent, so that the error for an unknown key can list each
// field the component has.
const Json* JsonFieldReader::find(const char* name) {
    known_.emplace_back(name);
    const auto it = fields_.find(std::string_view(name));
    return it == fields_.end() ? nullptr : &*it;
}

std::string JsonFieldReader::label(const char* name) const {
    return std::string(component_.typeName()) + "." + name;
}

ValueReader JsonFieldReader::reader(const char* name) const {
    return ValueReader(context_.doc, context_.objectPath, label(name));
}

void JsonFieldReader::field(const char* name, int& v) {
    const Json* j = find(name);
    if (!j) return;
    v = reader(name).toInt(*j);
    checkBound(name, *j, static_cast<float>(v));
}

void JsonFieldReader::field(const char* name, float& v) {
    const Json* j = find(name);
    if (!j) return;
    v = reader(name).toFloat(*j);
    checkBound(name, *j, v);
}

// Checks the upper end only: a burst of 10000 passes, 10001 fails, and a negative value is not
// stopped here. The int overload can pass its value as a float because limits of this size are
// exact in one.
void JsonFieldReader::checkBound(const char* name, const Json& at, float v) const {
    const FieldBound* bound = boundOf(component_.typeName(), name);
    if (bound && v > bound->max) reader(name).fail(at, "at most " + formatFloat(bound->max));
}

// Adds to a running total in the context, not a count per list, so many short lists can exceed the
// limit together. The check comes before the callers build their items.
const Json& JsonFieldReader::counted(const char* name, const Json& v) {
    const Json& list = reader(name).list(v);
    context_.listEntries += list.size();
    if (context_.listEntries > kMaxListEntries)
        reader(name).fail(v, "the scene would read more than " + std::to_string(kMaxListEntries) +
                                 " list items (instances expanded)");
    return list;
}

void JsonFieldReader::field(const char* name, bool& v) {
    if (const Json* j = find(name)) v = reader(name).toBool(*j);
}

void JsonFieldReader::field(const char* name, std::string& v) {
    const Json* j = find(name);
    if (!j) return;
    v = isSpriteField(component_.typeName(), name) ? reader(name).toSpritePath(*j)
                                                   : reader(name).toText(*j);
}

void JsonFieldReader::field(const char* name, Color& v) {
    if (const Json* j = find(name)) v = reader(name).toColor(*j);
}

void JsonFieldReader::field(const char* name, Vec2& v) {
    if (const Json* j = find(name)) v = reader(name).toVec2(*j);
}

void JsonFieldReader::field(const char* name, Vec3& v) {
    if (const Json* j = find(name)) v = reader(name).toVec3(*j);
}

void JsonFieldReader::field(const char* name, LayerMask& v) {
    if (const Json* j = find(name)) v = reader(name).toLayerMask(*j, context_.layers);
}

void JsonFieldReader::field(const char* name, std::vector<int>& v) {
    const Json* j = find(name);
    if (!j) return;
    const ValueReader list = reader(name);
    // Items are gathered apart and moved in at the end, so the written list replaces the default
    // one and is never appended to it.
    std::vector<int> items;
    const std::size_t n = counted(name, *j).size();
    for (std::size_t i = 0; i < n; ++i)
        items.push_back(list.item(i).toInt((*j)[i]));
    v = std::move(items);
}

void JsonFieldReader::field(const char* name, std::vector<float>& v) {
    const Json* j = find(name);
    if (!j) return;
    const ValueReader list = reader(name);
    std::vector<float> items;
    const std::size_t n = counted(name, *j).size();
    for (std::size_t i = 0; i < n; ++i)
        items.push_back(list.item(i).toFloat((*j)[i]));
    v = std::move(items);
}

// The default reference is dropped even when the file says null; the written path is only noted,
// for resolving later.
void JsonFieldReader::field(const char* name, ObjectRef& v) {
    if (const Json* j = find(name)) {
        noteOne(name, *j);
        v.reset();
    }
}

void JsonFieldReader::field(const char* name, ComponentRefBase& v) {
    if (const Json* j = find(name)) {
        noteOne(name, *j);
        v.reset();
    }
}

void JsonFieldReader::field(const char* name, std::vector<ObjectRef>& v) {
    if (const Json* j = find(name)) v.assign(noteList(name, *j), ObjectRef());
}

void JsonFieldReader::field(const char* name, RefListBase& v) {
    const Json* j = find(name);
    if (!j) return;
    const std::size_t n = noteList(name, *j);
    // Emptied first so that no old entry survives: growing or shrinking straight to n would keep
    // the leading ones.
    v.resize(0);
    v.resize(n);
}

// Accepts null or any string; whether the path finds something is not tested here. The result
// holds the addresses of the document and the value, so both must stay in place until the
// reference is resolved.
WrittenRef JsonFieldReader::written(const Json& value, const std::string& field) const {
    if (!value.is_null() && !value.is_string())
        context_.doc.fail(value, context_.objectPath, field,
                          "expected a path (\"Parent/Child\", \"./Child\", \"@Template\") or null");
    return WrittenRef{&context_.doc, &value,          context_.objectPath,
                      field,         context_.holder, context_.bound};
}

void JsonFieldReader::noteOne(const char* name, const Json& value) {
    context_.references.note(component_, name, {written(value, label(name))});
}

// Notes the whole list as one entry, in file order, and returns its length so that the caller can
// make as many empty slots.
std::size_t JsonFieldReader::noteList(const char* name, const Json& value) {
    const ValueReader list = reader(name);
    std::vector<WrittenRef> items;
    const std::size_t count = counted(name, value).size();
    for (std::size_t i = 0; i < count; ++i)
        items.push_back(written(value[i], list.item(i).field()));
    // Taken before the move, after which the size of `items` can no longer be relied on.
    const std::size_t n = items.size();
    context_.references.note(component_, name, std::move(items));
    return n;
}

}  // namespace engine
