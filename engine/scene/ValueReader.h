#pragma once
// Reads one scene-file value as a field type, or refuses it with SceneError naming the file,
// position, object path and field, and what was expected.
#include <string>

#include "engine/Math.h"
#include "engine/scene/JsonDocument.h"

namespace engine {

class LayerTable;

class ValueReader {
  public:
    /// A label, tag or path longer than this is no designer's text (and costs the drawing
    /// of every frame).
    static constexpr std::size_t kMaxTextBytes = 2000;

    /// `field` names the value in messages ("Text.fontSize", "position").
    ValueReader(const JsonDocument& doc, std::string objectPath, std::string field)
        : doc_(doc), objectPath_(std::move(objectPath)), field_(std::move(field)) {}

    int toInt(const Json& v) const;
    float toFloat(const Json& v) const;
    bool toBool(const Json& v) const;
    std::string toText(const Json& v) const;
    /// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with channels 0..1.
    Color toColor(const Json& v) const;
    Vec2 toVec2(const Json& v) const;
    /// [x, y, z], or [x, y] with z = 0.
    Vec3 toVec3(const Json& v) const;
    /// A number scales every axis alike; [x, y] keeps z at 1; or [x, y, z].
    Vec3 toScale(const Json& v) const;
    /// A number turns about z (degrees); [x, y, z] are Euler angles.
    Quat toRotation(const Json& v) const;
    int toLayer(const Json& v, const LayerTable& layers) const;
    /// A list of layer names.
    LayerMask toLayerMask(const Json& v, const LayerTable& layers) const;
    /// A file under assets/sprites: a relative path that never climbs out with "..".
    std::string toSpritePath(const Json& v) const;

    /// The list `v` (refused unless it is one) for reading item by item.
    const Json& list(const Json& v) const;
    /// The same reader for item `i` of a list ("EnemySpawner.waves[2]").
    ValueReader item(std::size_t i) const;

    [[noreturn]] void fail(const Json& at, const std::string& problem) const {
        doc_.fail(at, objectPath_, field_, problem);
    }
    const std::string& field() const { return field_; }
    const std::string& objectPath() const { return objectPath_; }
    const JsonDocument& doc() const { return doc_; }

  private:
    float component(const Json& v, const char* expected) const;

    const JsonDocument& doc_;
    std::string objectPath_;
    std::string field_;
};

}  // namespace engine
