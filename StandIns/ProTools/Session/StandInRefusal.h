#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace standin {

enum class StandInRefusalKind { refused };

// A command the host refuses: one error entry of `type` (the payload) with `message` (the text);
// nothing was changed.
class StandInRefusal : public kadro::CodedError<StandInRefusalKind, std::string> {
public:
    StandInRefusal(std::string type, const std::string& message)
        : CodedError(Case::refused, std::move(type), message) {}
    const std::string& type() const noexcept { return payload(); }

    static StandInRefusal invalid(const std::string& message) { return {"PT_InvalidParameter", message}; }
    static StandInRefusal noSession() { return {"PT_NoOpenedSession", "No session is open"}; }
};

} // namespace standin
