/*
 * Searches the view's whole length for a zero byte and throws with the field's name if there is
 * one.
 */
#include "NorviQuillonKit/Quillon/PanelTaskRequestRules.h"

#include "NorviQuillonKit/Quillon/QuillonError.h"

namespace quillon {

void PanelTaskRequestRules::noNUL(std::string_view text, const char* field) {
    if (text.find('\0') != std::string_view::npos) throw QuillonError::embeddedNUL(field);
}

} // namespace quillon
