#pragma once
// What one frame shows, bottom to top, decided in one place: the front end draws this list
// and the pointer step hit-tests it from the top, so what is on top for the eye is on top for
// the finger.
//
//   1. The play field: every enabled Sprite, LineRenderer and ParticleEffect of an object
//      active in the scene, by sortOrder; equal sort orders keep the scene's order
//      (depth-first over the roots, an object's pieces in its behaviour order).
//   2. World canvases (an enemy's health bar), then
//   3. screen canvases, each by the Canvas' sortOrder, ties in the scene's order. A canvas is
//      an enabled Canvas on an active object; a canvas inside another is part of the outer
//      one. Its widgets are the active objects of its tree that carry a UiRect, the canvas'
//      own object first, then depth-first: later widgets lie on top.
//
// A press goes to the topmost button of a screen canvas under it (widgets without a button do
// not stop it); with none, to the collider under it whose object is drawn highest on the
// field. An object that draws nothing lies below every drawn one.
#include <set>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Button;
class Canvas;
class Collider;
class Component;
class GameObject;
class Image;
class LineRenderer;
class ParticleEffect;
class Scene;
class Slider;
class Sprite;
class Text;
class UiRect;

class DrawOrder {
  public:
    /// One piece of the play field, with its kind already told: exactly one pointer is set.
    struct FieldPiece {
        Component* component;
        const Sprite* sprite = nullptr;
        const LineRenderer* line = nullptr;
        const ParticleEffect* particles = nullptr;
    };
    /// What a widget paints under its text, in its behaviour order: an Image (not a slider's
    /// fill, which the slider paints) or a Slider. Exactly one pointer is set.
    struct Paint {
        const Image* image = nullptr;
        const Slider* slider = nullptr;
    };
    /// A button on the way from the canvas down to a widget, with its rectangle if it has one.
    struct Presser {
        const Button* button;
        const UiRect* rect;
    };
    struct Widget {
        GameObject* object;
        const UiRect* rect;
        Button* button;      // its own, or nullptr
        const Text* text;    // its first Text, or nullptr
        const Image* image;  // its first Image (a slider's background), or nullptr
        std::vector<Paint> paints;
        /// Canvas first, the widget's own button last.
        std::vector<Presser> pressers;
    };
    struct CanvasLayer {
        Canvas* canvas;
        /// Bottom to top.
        std::vector<Widget> widgets;
    };

    /// Reads the scene as it is now.
    void rebuild(const Scene& scene);
    void clear();

    /// The play field's pieces (Sprite, LineRenderer, ParticleEffect), bottom to top.
    const std::vector<FieldPiece>& field() const { return field_; }
    const std::vector<CanvasLayer>& worldCanvases() const { return worldCanvases_; }
    const std::vector<CanvasLayer>& screenCanvases() const { return screenCanvases_; }

    /// The topmost button of a screen canvas whose rectangle holds `canvasPoint` (reference
    /// pixels), or nullptr.
    Button* topButtonAt(Vec2 canvasPoint) const;
    /// Of the colliders under a point, the one whose object is drawn highest on the field;
    /// among objects drawn at the same height or not at all, the last of `candidates`.
    /// nullptr for none.
    Collider* topCollider(const std::vector<Collider*>& candidates) const;

  private:
    void collectField(GameObject& object, std::vector<std::pair<int, FieldPiece>>& pieces);
    void collectCanvases(GameObject& object);
    static void collectWidgets(GameObject& object, const std::set<const Image*>& sliderFills,
                               std::vector<Presser>& pressers, std::vector<Widget>& widgets);

    std::vector<FieldPiece> field_;
    std::vector<CanvasLayer> worldCanvases_;
    std::vector<CanvasLayer> screenCanvases_;
};

}  // namespace engine
