#pragma once
// A picture drawn at its object's world transform. The front end draws it; the game only sets
// its colour and enabled flag.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reflect.h"

namespace engine {

class Sprite : public Component {
    ENGINE_COMPONENT(Sprite)
  public:
    /// SVG file under assets/sprites, without the folder ("tank_shooter.svg").
    std::string image;
    /// Size in world units at scale 1, centred on the object (plus `offset`).
    Vec2 size{1, 1};
    Vec2 offset;
    Color color;
    /// Higher draws later (on top).
    int sortOrder = 0;

    void reflect(FieldVisitor& f) override {
        f.field("enabled", enabled_);
        f.field("image", image);
        f.field("size", size);
        f.field("offset", offset);
        f.field("color", color);
        f.field("sortOrder", sortOrder);
    }
};

}  // namespace engine
