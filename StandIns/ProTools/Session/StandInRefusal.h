#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace standin {

enum class StandInRefusalKind {
    refused, // a command the host refuses
    // why a gesture on the user interface could not be made
    notRunning,
    notFrontmost,
    menuItemNotFound,
    elementNotFound,
    dialogInTheWay,
};

// A command the host refuses: one error entry of `type` (the payload) with `message` (the text);
// nothing was changed. Or a gesture refused, whose text is also its payload.
class StandInRefusal : public kadro::CodedError<StandInRefusalKind, std::string> {
public:
    using Kind = Case;

    StandInRefusal(std::string type, const std::string& message)
        : CodedError(Case::refused, std::move(type), message) {}
    StandInRefusal(Kind kind, const std::string& text) : CodedError(kind, text, text) {}
    const std::string& type() const noexcept { return payload(); }
    const std::string& text() const noexcept { return payload(); }

    static StandInRefusal invalid(const std::string& message) { return {"PT_InvalidParameter", message}; }
    static StandInRefusal noSession() { return {"PT_NoOpenedSession", "No session is open"}; }
};

} // namespace standin
