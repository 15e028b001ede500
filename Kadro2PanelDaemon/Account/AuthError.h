#pragma once
// An account failure as the account service turns it into text: the back end's refusal in its own
// words, a failed flow, or one of the service's own failures (the browser sign-in's among them) with
// the text the user sees.
#include "KadroShared/Core/Coding/EnumTexts.h"
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace kadro {

enum class AuthFailure { rejected, failed, missing, googleUnavailable, browserSignIn };
enum class AuthFlow { signUp, signIn, verification, googleSignIn };
// Why the browser sign-in's loopback listener handed out no token.
enum class BrowserSignInFailure { cannotListen, timedOut, cancelled, wrongState, noToken };

struct AuthFailureValues {
    std::string message;              // for `rejected`
    AuthFlow flow = AuthFlow::signIn; // for `failed`
    BrowserSignInFailure browserSignIn = BrowserSignInFailure::cannotListen; // for `browserSignIn`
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
    // `field` names the request field for the user ("an e-mail address").
    static AuthError missing(const std::string& field) {
        return {Kind::missing, {}, "The extension was asked to sign in without " + field + "."};
    }
    static AuthError googleUnavailable() {
        return {Kind::googleUnavailable, {}, "Google sign-in is not available right now."};
    }
    static AuthError browserSignIn(BrowserSignInFailure failure) {
        return {Kind::browserSignIn, {{}, Flow::googleSignIn, failure}, browserSignInText(failure)};
    }

    const std::string& message() const { return payload().message; }
    Flow flow() const { return payload().flow; }
    BrowserSignInFailure browserSignInFailure() const { return payload().browserSignIn; }

    static std::string browserSignInText(BrowserSignInFailure failure);

private:
    AuthError(Kind kind, Payload payload);
    AuthError(Kind kind, Payload payload, const std::string& description) : CodedError(kind, payload, description) {}
};

template <> struct EnumTexts<AuthFlow> {
    using F = AuthFlow;
    static constexpr auto table = textTable<F>({{F::signUp, "signUp"},
                                                {F::signIn, "signIn"},
                                                {F::verification, "verification"},
                                                {F::googleSignIn, "googleSignIn"}});
};

} // namespace kadro
