#pragma once
// The account service's own failures, each with the text the user sees.
#include <stdexcept>
#include <string>

namespace kadro {

class PanelAccountFailure : public std::runtime_error {
public:
    enum class Kind { missing, googleUnavailable };

    // `field` names the request field for the user ("an e-mail address").
    static PanelAccountFailure missing(const std::string& field) {
        return {Kind::missing, "The extension was asked to sign in without " + field + "."};
    }
    static PanelAccountFailure googleUnavailable() {
        return {Kind::googleUnavailable, "Google sign-in is not available right now."};
    }

    Kind kind() const { return kind_; }

private:
    PanelAccountFailure(Kind kind, const std::string& description)
        : std::runtime_error(description), kind_(kind) {}
    Kind kind_;
};

} // namespace kadro
