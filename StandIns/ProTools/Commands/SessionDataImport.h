#pragma once
#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/Session/SessionImportOptions.h"

#include <functional>
#include <string>

namespace standin {

class RequestBody;

// The session-data import (import type "Session") from an AAF file or a session file of the host, run
// as the host profile's import scenario and the call's staged fault have it.
class SessionDataImport {
public:
    // The unary call: the import is done at once (the fail scenario refuses it; warnOnly completes
    // with warnings).
    static Answer unary(StandInHost& host, const ptsl::Request& request);
    // A streaming call: queued, in-progress and terminal reports, or what the scenario makes of them.
    static StreamAnswer streamed(StandInHost& host, const ptsl::Request& request);

    // The options of a request's "session_data"; either generation's tokens read. Refuses a missing or
    // unknown one.
    static SessionImportOptions options(const RequestBody& sessionData);

private:
    struct Checked {
        std::string source;
        SessionImportOptions options;
    };
    // Checks the request and records it; refuses a missing source and bad options.
    static Checked checked(StandInHost& host, const RequestBody& body);
    // Adds the source's tracks and clips to the open session, all or nothing. When the source's
    // time-code rate is not the session's and the host shows its windows, it raises the frame-rate
    // alert: the wait until it is answered comes back, for the import's completion to hold on.
    static std::function<bool()> perform(StandInHost& host, const Checked& request);
    static Answer report(StandInHost& host, const ptsl::Request& request, int status, int progress,
                         const std::string& errorJSON = {});
};

} // namespace standin
