/*
 * Fills a label once with the configured save folder, passing `noFolderText` as the fallback for
 * the lookup.
 */
#include "meta/SaveFolderText.h"

#include "engine/World.h"
#include "meta/PreferenceKeys.h"

namespace meta {

void SaveFolderText::reflect(engine::FieldVisitor& f) {
    f.field("label", label);
    f.field("noFolderText", noFolderText);
}

void SaveFolderText::onFirstFrame() {
    label->text = world().config().get(kSaveFolderKey, noFolderText);
}

}  // namespace meta
