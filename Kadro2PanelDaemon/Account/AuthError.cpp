#include "Kadro2PanelDaemon/Account/AuthError.h"

namespace kadro {

AuthError::AuthError(Kind kind, std::string message, Flow flow)
    : std::runtime_error(kind == Kind::rejected ? "rejected" : "failed(" + std::string(enumText(flow)) + ")"),
      kind_(kind), message_(std::move(message)), flow_(flow) {}

} // namespace kadro
