#pragma once
// The browser sign-in button as the back end's "utils" table configures it.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

struct WebLoginButton {
    std::string url; // https, or http on a loopback host
    bool isActive = false;
    std::optional<std::string> iconURL; // absent unless https (http on loopback)
    std::optional<std::uint32_t> buttonColor;

    // From the table's rows: none when there is no row, no "dynamic_components", no "login_button" or
    // no "url", or when the url (after "{appname}" is replaced) is not a usable address. Throws
    // DecodingError when a key holds another JSON kind than its own.
    static std::optional<WebLoginButton> fromUtilsRows(const Json& rows);

    bool operator==(const WebLoginButton&) const = default;
};

} // namespace kadro
