#include "Kadro2PanelDaemon/Account/Backend/BackendAuthError.h"

namespace kadro {

BackendAuthError::BackendAuthError(Kind kind, std::string message)
    : std::runtime_error(std::string(enumText(kind))), kind_(kind), message_(std::move(message)) {}

std::string BackendAuthError::text() const {
    return std::string(enumText(kind_));
}

} // namespace kadro
