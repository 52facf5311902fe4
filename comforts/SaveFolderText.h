#pragma once
// Shows the player where the save and the preferences live (the settings panel): on its
// first frame `label` gets the folder the program put in World::config() under
// comforts::kSaveFolderKey, or `noFolderText` when there is none (a run kept in memory).
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Reflect.h"
#include "engine/ui/Text.h"

namespace comforts {

class SaveFolderText : public engine::Component {
    ENGINE_COMPONENT(SaveFolderText)
  public:
    engine::Ref<engine::Text> label;
    std::string noFolderText = "(kept in memory only)";

    void reflect(engine::FieldVisitor& f) override;
    void onFirstFrame() override;
};

}  // namespace comforts
