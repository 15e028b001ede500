#pragma once
// An account failure as the account service turns it into text: the back end's refusal in its own
// words, or a failed flow.
#include "KadroShared/Core/Coding/EnumTexts.h"
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace kadro {

enum class AuthFailure { rejected, failed };
enum class AuthFlow { signUp, signIn, verification, googleSignIn };

struct AuthFailureValues {
    std::string message;              // for `rejected`
    AuthFlow flow = AuthFlow::signIn; // for `failed`
    bool operator==(const AuthFailureValues&) const = default;
};

class AuthError : public CodedError<AuthFailure, AuthFailureValues> {
public:
    using Kind = Case;
    using Flow = AuthFlow;

    static AuthError rejected(std::string message) {
        return {Kind::rejected, {std::move(message), Flow::signIn}};
    }
    static AuthError failed(Flow flow) { return {Kind::failed, {{}, flow}}; }

    const std::string& message() const { return payload().message; }
    Flow flow() const { return payload().flow; }

private:
    AuthError(Kind kind, Payload payload);
};

template <> struct EnumTexts<AuthFlow> {
    using F = AuthFlow;
    static constexpr auto table = textTable<F>({{F::signUp, "signUp"},
                                                {F::signIn, "signIn"},
                                                {F::verification, "verification"},
                                                {F::googleSignIn, "googleSignIn"}});
};

} // namespace kadro
