#pragma once
#include <string_view>

namespace quillon {

// Checks the request records share.
class PanelTaskRequestRules {
public:
    // Throws QuillonError::embeddedNUL(field) when `text` holds a zero byte.
    static void noNUL(std::string_view text, const char* field);
};

} // namespace quillon
