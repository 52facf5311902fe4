#pragma once
// Escape closes the panel it sits on by clicking the panel's own close button (Resume, Done,
// Keep playing), so closing by key does exactly what the button does. The press is used up,
// so one Escape closes one panel: the topmost, since a panel lying over this one is listed in
// `unlessShown`. A panel opened in this very frame (by this Escape) stays open.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Button.h"

namespace comforts {

class EscapeCloses : public engine::Component {
    ENGINE_COMPONENT(EscapeCloses)
  public:
    engine::Ref<engine::Button> closeButton;
    /// Panels that lie over this one: while one is shown, Escape is theirs.
    std::vector<engine::ObjectRef> unlessShown;

    void reflect(engine::FieldVisitor& f) override;
    void onActivate() override;
    void onFrame() override;

  private:
    long long shownInFrame_ = 0;
};

}  // namespace comforts
