#pragma once
// Between the library's envelope values and the wire messages; only the transport and tests include it.
#include "NorviProToolsKit/Envelope/PTSLRequest.h"
#include "NorviProToolsKit/Envelope/PTSLResponse.h"

#include "Proto/ptsl.pb.h"

namespace norvi::protools {

struct PTSLEnvelopeMapping {
    static ptsl::RequestHeader makeHeader(const PTSLRequest& request);
    // A header without a task id; for commands sent by their wire number.
    static ptsl::RequestHeader makeHeader(std::int32_t commandNumber, const PTSLHeaderVersion& version,
                                          const std::string& sessionId);
    static ptsl::Request makeRequest(const PTSLRequest& request);
    // The service version the reply header states; none from hosts before 2025.6, whose headers have
    // no version fields.
    static std::optional<PTSLVersion> statedVersion(const ptsl::Response& response);
    // Also writes the reply's log lines.
    static PTSLResponse makeResponse(const ptsl::Response& response, PTSLCommand command);
};

} // namespace norvi::protools
