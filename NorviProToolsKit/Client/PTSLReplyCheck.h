#pragma once
// How the raw client judges a reply: failure statuses and error lists, the body, the wire's errors.
#include "NorviProToolsKit/Errors/PTSLExtensionError.h"

#include "Proto/ptsl.pb.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace norvi::protools {

class PTSLReplyCheck {
public:
    // Fails with commandFailed(name, detail), after an error line, when the status is Failed (4) or
    // FailedWithBadErrorResponse (7), the error list holds an entry that is not a warning, or (with
    // `warningsFail`) the error text is not empty. The detail: the entries' messages joined by "; ",
    // else the error text, else the status's name.
    static void checkFailure(const ptsl::Response& reply, const char* name, bool warningsFail);
    // The reply body as a JSON object, keys in their field-name spelling; an empty body is an empty object;
    // anything else fails with malformedResponse carrying the body's first 500 characters.
    static nlohmann::json decodedBody(const ptsl::Response& reply, const char* name);
    // A failure of the wire as the client reports it: a PTSLExtensionError unchanged; a text with
    // "deadline" in it (any letter case) timedOut; anything else commandFailed with its text.
    static PTSLExtensionError wireFailure(std::exception_ptr failure, const char* name);
};

} // namespace norvi::protools
