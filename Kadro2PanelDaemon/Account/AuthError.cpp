#include "Kadro2PanelDaemon/Account/AuthError.h"

namespace kadro {

AuthError::AuthError(Kind kind, Payload payload)
    : CodedError(kind, payload,
                 kind == Kind::rejected ? "rejected"
                                        : "failed(" + std::string(enumText(payload.flow)) + ")") {}

std::string AuthError::browserSignInText(BrowserSignInFailure failure) {
    using F = BrowserSignInFailure;
    switch (failure) {
    case F::cannotListen: return "Google sign-in could not start on this Mac.";
    case F::timedOut: return "Google sign-in took too long. Try again.";
    case F::cancelled: return "Google sign-in was cancelled.";
    case F::wrongState: return "Google sign-in came back from a page it did not start. Try again.";
    case F::noToken: return "Google sign-in did not finish. Try again.";
    }
    return {};
}

} // namespace kadro
