#pragma once
// Why Pro Tools could not be made ready or could not open a session, with the user's message.
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace kadro {

enum class ProToolsSessionLoadingFailure {
    sessionDidNotOpen,
    unreadable,
    proToolsNotInstalled,
    proToolsDidNotStart,
    noSession
};

// The payload is the session file's name or the detail; empty for the cases without one.
class ProToolsSessionLoadingError : public CodedError<ProToolsSessionLoadingFailure, std::string> {
public:
    // `name`: the session file's name.
    static ProToolsSessionLoadingError sessionDidNotOpen(const std::string& name) {
        return {Case::sessionDidNotOpen, name,
                "Pro Tools did not open " + name + ". Open it in Pro Tools and use the current session."};
    }
    // `detail` stays out of the message.
    static ProToolsSessionLoadingError unreadable(std::string detail) {
        return {Case::unreadable, std::move(detail), "Couldn't read the current Pro Tools session."};
    }
    static ProToolsSessionLoadingError proToolsNotInstalled() {
        return {Case::proToolsNotInstalled, {}, "Pro Tools is not installed on this Mac."};
    }
    static ProToolsSessionLoadingError proToolsDidNotStart() {
        return {Case::proToolsDidNotStart, {}, "Pro Tools did not respond. Open it and try again."};
    }
    static ProToolsSessionLoadingError noSession() {
        return {Case::noSession, {}, "No session is open in Pro Tools"};
    }

    std::string message() const { return what(); }

private:
    ProToolsSessionLoadingError(Case kind, std::string payload, const std::string& message)
        : CodedError(kind, std::move(payload), message) {}
};

} // namespace kadro
