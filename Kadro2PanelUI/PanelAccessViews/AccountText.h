#pragma once
// Text rules the account screens share.
#include <exception>
#include <string>

namespace kadro {

class AccountText {
public:
    // Without leading and trailing white space and line breaks (of any script).
    static std::string trimmed(const std::string& text);
    // The number of characters a reader counts (grapheme clusters).
    static int characterCount(const std::string& text);
    // The whole text is one address: "^[^@\s]+@[^@\s]+\.[^@\s]+$".
    static bool looksLikeEmail(const std::string& text);
    // The description a failure shows, unchanged.
    static std::string describe(const std::exception_ptr& failure);
};

} // namespace kadro
