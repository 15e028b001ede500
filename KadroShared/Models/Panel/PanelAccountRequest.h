/*
 * Carries one account operation as an action plus optional texts. Nothing here ties the texts to
 * the action: a signIn without a password is a valid value and decodes, so whoever acts on a
 * request has to check for the texts it needs.
 */
#pragma once
// One account operation; which texts an action reads is the account service's concern.
#include "KadroShared/Core/Coding/Coding.h"

#include <optional>
#include <string>

namespace kadro {

struct PanelAccountRequest {
    enum class Action {
        currentAccount,
        signIn,
        signUp,
        verifySignUpCode,
        resendSignUpCode,
        signOut,
        beginGoogleLogin,
        finishGoogleLogin
    };

    // The default serves requests built in code; decoding still demands the key.
    Action action = Action::currentAccount;
    std::optional<std::string> email;
    std::optional<std::string> password;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> code;

    // An absent text and an empty one compare unequal.
    bool operator==(const PanelAccountRequest&) const = default;
};

// These texts are the coded form of the actions, so both ends must agree on them; a new action
// needs its row here too.
template <> struct EnumTexts<PanelAccountRequest::Action> {
    using A = PanelAccountRequest::Action;
    static constexpr auto table = textTable<A>({{A::currentAccount, "currentAccount"},
                                                {A::signIn, "signIn"},
                                                {A::signUp, "signUp"},
                                                {A::verifySignUpCode, "verifySignUpCode"},
                                                {A::resendSignUpCode, "resendSignUpCode"},
                                                {A::signOut, "signOut"},
                                                {A::beginGoogleLogin, "beginGoogleLogin"},
                                                {A::finishGoogleLogin, "finishGoogleLogin"}});
};

// "action" required; the texts left out when absent.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelAccountRequest>& r);

} // namespace kadro
