#pragma once
#include "NorviProToolsKit/Envelope/PTSLCommand.h"
#include "NorviProToolsKit/Envelope/PTSLTaskStatus.h"
#include "NorviProToolsKit/Envelope/PTSLVersion.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <optional>
#include <string>

namespace norvi::protools {

// A reply record decoded from a reply body: `decodeFields(const kadro::KeyedDecoder&, T&)`.
template <class T>
concept DecodableReply = requires(const kadro::KeyedDecoder& d, T& r) {
    decodeFields(d, r);
};

// One reply as the library sees it.
struct PTSLResponse {
    std::string bodyJSON;                   // exactly as received; may be empty
    std::optional<std::string> errorJSON;   // absent when the host sent an empty error text
    std::optional<PTSLTaskStatus> status;   // absent when the reply has no header or an unknown status
    std::optional<PTSLVersion> hostVersion; // when the reply states one
    // The status number as it arrived; absent when the reply has no header.
    std::optional<std::int32_t> statusNumber;

    bool operator==(const PTSLResponse&) const = default;

    // The body decoded as `T`; a body that is not such a record (an empty one included) fails with
    // commandFailed "Malformed PTSL response body: " naming the command and the problem.
    template <DecodableReply T> T decodeBody(PTSLCommand command) const {
        try {
            T out{};
            decodeFields(kadro::KeyedDecoder(parsedBody(), {}), out);
            return out;
        } catch (const std::exception& problem) {
            throwMalformed(command, problem.what());
        }
    }

private:
    // The body, keys in their field-name spelling; throws DecodingError when it is not one JSON value.
    kadro::Json parsedBody() const;
    [[noreturn]] static void throwMalformed(PTSLCommand command, const std::string& problem);
};

} // namespace norvi::protools
