#pragma once
// The answer to an account operation; the service sets what its action produces.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Panel/PanelAccount.h"

#include <optional>
#include <string>

namespace kadro {

struct PanelAccountReply {
    std::optional<PanelAccount> account;
    std::optional<bool> needsCode;
    std::optional<std::string> page; // an absolute URL for the user's browser
    std::optional<std::string> failure;

    bool operator==(const PanelAccountReply&) const = default;
};

// Every key optional and written only when set.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelAccountReply>& r);

} // namespace kadro
