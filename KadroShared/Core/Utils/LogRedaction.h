#pragma once
#include <string>
#include <string_view>

namespace kadro {

// Masks secrets in a log message before it is written anywhere:
//  - the credential after "Bearer" or "Basic";
//  - tokens shaped like a JSON web token ("eyJ….….…");
//  - the value after a secret-looking key and ":" or "=" (password, secret, token, api/anon/private
//    key, credential, authorization, cookie, one-time codes; "code" itself only before "="), quoted
//    or up to the next blank or separator, in key=value, header and JSON forms;
//  - every registered secret value, wherever it appears.
// A hand-written scanner: linear in the message, no regular expressions.
class LogRedaction {
public:
    static constexpr std::string_view mask = "<redacted>";

    static std::string redact(std::string_view message);

    // Whether a key name (any case, any separators) names a secret.
    static bool isSecretKeyName(std::string_view key);

    // Masks `value` in every later message; values shorter than 8 characters are ignored.
    static void addSecret(std::string value);
};

} // namespace kadro
