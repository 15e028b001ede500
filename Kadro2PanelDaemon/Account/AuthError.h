#pragma once
// An account failure as the account service turns it into text: the back end's refusal in its own
// words, or a failed flow.
#include "KadroShared/Core/Coding/EnumTexts.h"

#include <stdexcept>
#include <string>

namespace kadro {

class AuthError : public std::runtime_error {
public:
    enum class Kind { rejected, failed };
    enum class Flow { signUp, signIn, verification, googleSignIn };

    static AuthError rejected(std::string message) {
        return {Kind::rejected, std::move(message), Flow::signIn};
    }
    static AuthError failed(Flow flow) { return {Kind::failed, {}, flow}; }

    Kind kind() const { return kind_; }
    const std::string& message() const { return message_; } // for `rejected`
    Flow flow() const { return flow_; }                     // for `failed`

    bool operator==(const AuthError& other) const {
        return kind_ == other.kind_ &&
               (kind_ == Kind::rejected ? message_ == other.message_ : flow_ == other.flow_);
    }

private:
    AuthError(Kind kind, std::string message, Flow flow);

    Kind kind_;
    std::string message_;
    Flow flow_;
};

template <> struct EnumTexts<AuthError::Flow> {
    using F = AuthError::Flow;
    static constexpr auto table = textTable<F>({{F::signUp, "signUp"},
                                                {F::signIn, "signIn"},
                                                {F::verification, "verification"},
                                                {F::googleSignIn, "googleSignIn"}});
};

} // namespace kadro
