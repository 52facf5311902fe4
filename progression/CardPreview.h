#pragma once
// What a card of the level-up pick gives, in figures, under the texts its CardManager writes.
// A new-tank offer shows the kind's role and the numbers the tank would deploy with; an
// upgrade offer shows every statistic the drawn card changes as before -> after, from the
// tank's current values. Gains and costs differ by colour and by arrow (up for better, down
// for worse, whichever way the number moves), so no player needs to tell the colours apart.
//
// Sits on the card after its CardManager: the activation order of an object's behaviours is
// their order, so the offer is made before it is previewed.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Reflect.h"
#include "engine/ui/Text.h"
#include "progression/CardManager.h"
#include "progression/TankStats.h"

namespace progression {

class CardUI;
class GameSettings;

class CardPreview : public engine::Component {
    ENGINE_COMPONENT(CardPreview)
  public:
    /// The card's offer.
    engine::Ref<CardManager> card;
    /// The kind's job on the field, in a few words ("Three shells a shot").
    std::string role;
    /// The preview's lines, top to bottom; the unused ones are emptied.
    std::vector<engine::Ref<engine::Text>> lines;
    engine::Color plainColor{0.1f, 0.1f, 0.1f, 1};
    engine::Color gainColor{0.0f, 0.42f, 0.13f, 1};
    engine::Color costColor{0.7f, 0.05f, 0.05f, 1};

    void reflect(engine::FieldVisitor& f) override;
    void onActivate() override;

    struct Line {
        std::string text;
        enum class Tone { Plain, Gain, Cost } tone = Tone::Plain;
        friend bool operator==(const Line&, const Line&) = default;
    };
    /// A new tank: its role, then damage and range, fire rate, magazine and cooldown.
    static std::vector<Line> newTankLines(const std::string& role, const TankStats& stats,
                                          float range);
    /// An upgrade: one line per statistic the card changes, in the roster's order, its name
    /// over its figures.
    static std::vector<Line> upgradeLines(const TankStats& before, const TankStats& after);

  private:
    void show(const std::vector<Line>& shown);
};

}  // namespace progression
