#pragma once
// The signed-in account as the panel shows it.
#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace kadro {

struct PanelAccount {
    std::string userId;
    std::string email;

    bool operator==(const PanelAccount&) const = default;
};

// Both keys required.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelAccount>& r);

} // namespace kadro
