#pragma once
// One Pro Tools user-interface action with generic arguments; fields an action does not read carry
// "", 0 or false.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <string>

namespace kadro {

struct PanelUIAction {
    std::string name;
    std::string text;
    std::string other;
    std::int64_t number = 0;
    bool flag = false;
    double seconds = 0;

    bool operator==(const PanelUIAction&) const = default;
};

// All six keys always written and required.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelUIAction>& r);

} // namespace kadro
