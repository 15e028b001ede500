#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

namespace kadro {

enum class PanelAccessErrorKind { invalidEmail, shortPassword, googleUnavailable };

// Failures of the account state itself, each with the text the user sees.
class PanelAccessError : public CodedError<PanelAccessErrorKind> {
public:
    explicit PanelAccessError(Case kind) : CodedError(kind, descriptionOf(kind)) {}

    static const char* descriptionOf(Case kind) {
        switch (kind) {
        case Case::invalidEmail: return "That email address doesn't look right.";
        case Case::shortPassword: return "The password needs at least 6 characters.";
        case Case::googleUnavailable: return "Google sign-in is not available yet.";
        }
        return "";
    }
};

} // namespace kadro
