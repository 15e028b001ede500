#pragma once
#include "NorviProToolsKit/Envelope/PTSLCommand.h"
#include "NorviProToolsKit/Envelope/PTSLHeaderVersion.h"

#include <cstdint>
#include <string>

namespace norvi::protools {

// One command ready to send.
struct PTSLRequest {
    std::int64_t taskId = 0;
    PTSLCommand command = PTSLCommand::registerConnection;
    std::string sessionId; // the connection id from registration; empty before it
    std::string bodyJSON;  // empty when the command has no body
    PTSLHeaderVersion headerVersion = PTSLHeaderVersion::current();

    bool operator==(const PTSLRequest&) const = default;
};

} // namespace norvi::protools
