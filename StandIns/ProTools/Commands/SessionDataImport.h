#pragma once
#include "StandIns/ProTools/Host/StandInHost.h"

#include <string>
#include <vector>

namespace standin {

class RequestBody;

// The session-data import (import type "Session") from an AAF file or a session file of the host, run
// as the host profile's import scenario has it.
class SessionDataImport {
public:
    // The unary call: the import is done at once (the fail scenario refuses it; warnOnly completes
    // with warnings).
    static Answer unary(StandInHost& host, const ptsl::Request& request);
    // A streaming call: queued, in-progress and terminal reports, or what the scenario makes of them.
    static StreamAnswer streamed(StandInHost& host, const ptsl::Request& request);

private:
    // Checks the request and records it; refuses a missing source.
    static std::string checkedSource(StandInHost& host, const RequestBody& body);
    // Adds the source's tracks and clips to the open session.
    static std::vector<std::string> perform(StandInHost& host, const std::string& source);
    static Answer report(StandInHost& host, const ptsl::Request& request, int status, int progress,
                         const std::string& errorJSON = {});
};

} // namespace standin
