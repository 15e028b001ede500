/*
 * Builds the failures of loading a session, pairing each case with its payload and the fixed
 * sentence the user reads; callers branch on the case, not the text.
 */
#include "KadroApp/ProTools/ProToolsSessionLoadingError.h"

namespace kadro {

ProToolsSessionLoadingError ProToolsSessionLoadingError::sessionDidNotOpen(std::string name) {
    // Built before `name` is moved into the payload. Braced arguments are evaluated left to right,
    // so composing the text inside the return, after the move, could read an emptied string.
    std::string message =
        "Pro Tools did not open " + name + ". Open it in Pro Tools and use the current session.";
    return {Case::sessionDidNotOpen, std::move(name), std::move(message)};
}

ProToolsSessionLoadingError ProToolsSessionLoadingError::unreadable(std::string detail) {
    return {Case::unreadable, std::move(detail), "Couldn't read the current Pro Tools session."};
}

ProToolsSessionLoadingError ProToolsSessionLoadingError::proToolsNotInstalled() {
    return {Case::proToolsNotInstalled, {}, "Pro Tools is not installed on this Mac."};
}

ProToolsSessionLoadingError ProToolsSessionLoadingError::proToolsDidNotStart() {
    return {Case::proToolsDidNotStart, {}, "Pro Tools did not respond. Open it and try again."};
}

ProToolsSessionLoadingError ProToolsSessionLoadingError::noSession() {
    return {Case::noSession, {}, "No session is open in Pro Tools"};
}

} // namespace kadro
