#pragma once
// A signed-in session as the account back end reported it.
#include <optional>
#include <string>

namespace kadro {

struct BackendUserSession {
    std::string userId;                 // lower-case UUID text
    std::string email;                  // empty when the back end has none
    std::optional<std::string> product; // the user metadata's "product" when it is text
    std::string accessToken;
    std::string refreshToken;

    bool operator==(const BackendUserSession&) const = default;
};

} // namespace kadro
