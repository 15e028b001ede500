#pragma once
// The account service's own failures, each with the text the user sees.
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace kadro {

enum class PanelAccountFailureKind { missing, googleUnavailable };

class PanelAccountFailure : public CodedError<PanelAccountFailureKind> {
public:
    using Kind = Case;

    // `field` names the request field for the user ("an e-mail address").
    static PanelAccountFailure missing(const std::string& field) {
        return {Kind::missing, "The extension was asked to sign in without " + field + "."};
    }
    static PanelAccountFailure googleUnavailable() {
        return {Kind::googleUnavailable, "Google sign-in is not available right now."};
    }

private:
    PanelAccountFailure(Kind kind, const std::string& description) : CodedError(kind, description) {}
};

} // namespace kadro
