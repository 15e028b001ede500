#pragma once
// One GET of a path of the maker's web service, off the main thread, resuming the caller on its own
// executor. Failures are logged on the caller's channel with the caller's prefix ("notifications: ").
#include "Kadro2PanelUI/Platform/WebServiceError.h"

#include "KadroShared/Core/Utils/LogChannel.h"

#include <asio/awaitable.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kadro {

class WebServiceGet {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{12'000};

    WebServiceGet(const LogChannel& log, std::string prefix,
                  std::chrono::milliseconds timeout = defaultTimeout)
        : log_(log), prefix_(std::move(prefix)), timeout_(timeout) {}

    // `baseURL` + `path` (no separator added) with "Accept: application/json" and `headers`. An address
    // that is no strict URL gives unreachable with no request and no log line; a transfer failure
    // unreachable, and any status but 200 refused, each with one error line. A 200 gives its body.
    asio::awaitable<std::variant<std::string, WebServiceError>>
    operator()(std::string baseURL, std::string path, std::vector<std::string> headers = {}) const;

private:
    LogChannel log_;
    std::string prefix_;
    std::chrono::milliseconds timeout_;
};

} // namespace kadro
