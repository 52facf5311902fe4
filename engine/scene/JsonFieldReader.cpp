#include "engine/scene/JsonFieldReader.h"

#include <algorithm>
#include <cstring>

#include "engine/Component.h"
#include "engine/scene/ValueReader.h"

namespace engine {

namespace {

/// Text fields that name a file under assets/sprites.
bool isSpriteField(const char* type, const char* field) {
    return std::strcmp(field, "image") == 0 &&
           (std::strcmp(type, "Sprite") == 0 || std::strcmp(type, "Image") == 0);
}

}  // namespace

JsonFieldReader::JsonFieldReader(Context context, Component& component, const Json& fields)
    : context_(std::move(context)), component_(component), fields_(fields) {}

void JsonFieldReader::read(const char* ignoredKey) {
    component_.reflect(*this);
    for (const auto& [key, value] : fields_.items()) {
        if (ignoredKey && key == ignoredKey) continue;
        if (std::find(known_.begin(), known_.end(), key) != known_.end()) continue;
        std::string fields;
        for (const std::string& k : known_)
            fields += (fields.empty() ? "" : ", ") + k;
        context_.doc.failAtKey(value, context_.objectPath, label(key.c_str()),
                               "unknown field (" + std::string(component_.typeName()) +
                                   (known_.empty() ? " has no fields)" : " has: " + fields + ")"));
    }
}

const Json* JsonFieldReader::find(const char* name) {
    known_.emplace_back(name);
    const auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &*it;
}

std::string JsonFieldReader::label(const char* name) const {
    return std::string(component_.typeName()) + "." + name;
}

ValueReader JsonFieldReader::reader(const char* name) const {
    return ValueReader(context_.doc, context_.objectPath, label(name));
}

void JsonFieldReader::field(const char* name, int& v) {
    if (const Json* j = find(name)) v = reader(name).toInt(*j);
}

void JsonFieldReader::field(const char* name, float& v) {
    if (const Json* j = find(name)) v = reader(name).toFloat(*j);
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
    std::vector<int> items;
    for (std::size_t i = 0; i < list.list(*j).size(); ++i)
        items.push_back(list.item(i).toInt((*j)[i]));
    v = std::move(items);
}

void JsonFieldReader::field(const char* name, std::vector<float>& v) {
    const Json* j = find(name);
    if (!j) return;
    const ValueReader list = reader(name);
    std::vector<float> items;
    for (std::size_t i = 0; i < list.list(*j).size(); ++i)
        items.push_back(list.item(i).toFloat((*j)[i]));
    v = std::move(items);
}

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
    v.resize(0);
    v.resize(n);
}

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

std::size_t JsonFieldReader::noteList(const char* name, const Json& value) {
    const ValueReader list = reader(name);
    std::vector<WrittenRef> items;
    for (std::size_t i = 0; i < list.list(value).size(); ++i)
        items.push_back(written(value[i], list.item(i).field()));
    const std::size_t n = items.size();
    context_.references.note(component_, name, std::move(items));
    return n;
}

}  // namespace engine
