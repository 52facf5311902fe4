/*
 * Copies one configuration string to the label once, on the first frame; later changes to the
 * configuration are not shown.
 */
#include "comforts/SaveFolderText.h"

#include "comforts/PreferenceKeys.h"
#include "engine/World.h"

namespace comforts {

void SaveFolderText::reflect(engine::FieldVisitor& f) {
    f.field("label", label);
    f.field("noFolderText", noFolderText);
}

void SaveFolderText::onFirstFrame() {
    label->text = world().config().get(kSaveFolderKey, noFolderText);
}

}  // namespace comforts
