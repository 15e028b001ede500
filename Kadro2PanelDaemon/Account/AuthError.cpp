#include "Kadro2PanelDaemon/Account/AuthError.h"

namespace kadro {

AuthError::AuthError(Kind kind, Payload payload)
    : CodedError(kind, payload,
                 kind == Kind::rejected ? "rejected"
                                        : "failed(" + std::string(enumText(payload.flow)) + ")") {}

} // namespace kadro
