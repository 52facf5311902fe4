#pragma once
// The wheel of fortune on the menu. On its first frame it draws eight distinct prizes from the
// prize list of the current battle number (raising its price from battle 4 on) and labels its
// segments. A spin pays the price through the wallet, turns the disc five times, stops it on a
// random segment and clones that segment's prize under `canvasTransform`. Both the spin and the
// battle button are disabled while the wheel turns.
//
// Scene limits: the chosen prize list holds at least 8 entries, `textObjectsList` at most 8,
// `textObjectsList2` and `imageList` at least as many as `textObjectsList`; a wallet exists.
// Segment k sits under the wheel's marker when the disc's z angle is -k x 45 degrees.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Reflect.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace meta {

class WheelOfFortune : public engine::Component {
    ENGINE_COMPONENT(WheelOfFortune)
  public:
    /// The disc that turns about z.
    engine::ObjectRef wheelSprite;
    engine::Ref<engine::Button> spinButton;
    /// Coins per spin: the designer's price, x2.5 from battle 4 on (once per scene load).
    int spinPrice = 0;
    engine::Ref<engine::Text> priceText;
    /// The wheel's title, coloured by affordability.
    engine::Ref<engine::Text> titleWheel;
    /// The menu's battle button, disabled during a spin.
    engine::Ref<engine::Button> battleButton;
    /// Prize lists for battles 1 and below, 2 to 4, 5 and up. Never changed by the wheel.
    std::vector<engine::ObjectRef> masterObjectList;
    std::vector<engine::ObjectRef> masterObjectList2;
    std::vector<engine::ObjectRef> masterObjectList3;
    /// The eight prizes on the wheel, refilled on the first frame; entry k is segment k's.
    std::vector<engine::ObjectRef> objectList;
    /// Parent under which the won prize is cloned.
    engine::ObjectRef canvasTransform;
    /// Degrees per segment and number of segments (45 and 8 from the first frame).
    int anglePerItem = 0;
    int totalItems = 0;
    /// Segment titles, descriptions and backgrounds, by segment.
    std::vector<engine::Ref<engine::Text>> textObjectsList;
    std::vector<engine::Ref<engine::Text>> textObjectsList2;
    std::vector<engine::Ref<engine::Image>> imageList;
    /// The stored battle number, read on the first frame.
    int currentLevel = 0;

    void reflect(engine::FieldVisitor& f) override;

    /// Draws the prizes, sets the price, connects StartSpinning and labels the segments.
    void onFirstFrame() override;
    /// Colours the price and title by affordability and shows the price.
    void onFrame() override;

    /// The spin button's click. A wallet that cannot pay gets no spin at all (the button can
    /// still be interactable when coins were spent elsewhere since the last frame tick).
    void StartSpinning();
    /// The final turn's completion: works out the segment under the marker from the disc's
    /// reported angle, activates its prize entry (deactivating the others) and spawns it.
    void OnSpinComplete();
    /// Clones prize `index` under `canvasTransform` and re-enables the buttons.
    void SpawnObject(int index);

    /// The segment index for a disc z angle in degrees as the platform reports it.
    static int segmentIndexForAngle(float zDegrees, int anglePerItem, int totalItems);

  private:
    void PopulateObjectList();
    const std::vector<engine::ObjectRef>& prizeListForBattle() const;
    void labelSegment(int k);
    bool affordable() const;
    engine::Routine SpinWheel();
};

}  // namespace meta
