#pragma once
// A settings row that steps one int preference through a short list of values (the frame-rate
// cap: 30, 60, the display's own): each click of `button` writes the value after the current
// one (the first after the last, or when the stored one is not in the list) and shows it on
// `label` as the number followed by `suffix`, or as `zeroText` for 0.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace comforts {

class PreferenceChoice : public engine::Component {
    ENGINE_COMPONENT(PreferenceChoice)
  public:
    // --- designer values -----------------------------------------------------------------
    std::string key;
    /// The choices in click order; the list must not be empty.
    std::vector<int> values;
    /// The value while the preference was never set.
    int defaultValue = 0;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;
    std::string suffix;
    std::string zeroText = "0";

    void reflect(engine::FieldVisitor& f) override;

    void onActivate() override;
    void onFirstFrame() override;
    void Next();
    int value() const;

  private:
    void show();
};

}  // namespace comforts
