#pragma once
// The answer to an account operation; the service sets what its action produces.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Panel/PanelAccount.h"

#include <optional>
#include <string>
#include <utility>

namespace kadro {

struct PanelAccountReply {
    std::optional<PanelAccount> account;
    std::optional<bool> needsCode;
    std::optional<std::string> page; // an absolute URL for the user's browser
    std::optional<std::string> failure;

    // The replies an action gives: the account it left signed in (none: signed out), a code to ask
    // for, a page to open, or the failure's text.
    static PanelAccountReply signedIn(std::optional<PanelAccount> account) {
        return {.account = std::move(account)};
    }
    static PanelAccountReply askingForCode() { return {.needsCode = true}; }
    static PanelAccountReply opening(std::string page) { return {.page = std::move(page)}; }
    static PanelAccountReply failed(std::string text) { return {.failure = std::move(text)}; }

    bool operator==(const PanelAccountReply&) const = default;
};

// Every key optional and written only when set.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelAccountReply>& r);

} // namespace kadro
