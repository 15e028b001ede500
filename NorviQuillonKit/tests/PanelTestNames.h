#pragma once
// Panel names for tests, which must be valid.
#include "NorviQuillonKit/QuillonIdentity/PanelNames.h"

#include <string>
#include <vector>

namespace quillon::testing {

inline PanelNames names(std::vector<std::string> list) {
    return PanelNames::make(std::move(list)).value();
}

} // namespace quillon::testing
