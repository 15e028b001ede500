#pragma once
// Blocking HTTP exchanges over libcurl, for the hosted services. Only https addresses are contacted,
// and http ones whose host is loopback; TLS is verified and redirects are never followed. Nothing here
// logs. Run it off the main thread.
#include "KadroShared/Core/Async/CancelToken.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct HttpRequest {
    std::string method = "GET";
    std::string url;                  // the whole address
    std::vector<std::string> headers; // "Name: value" lines
    std::optional<std::string> body;  // sent for methods other than GET
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds timeout{30'000};
};

struct HttpResponse {
    long status = 0;
    std::string body;
};

class HttpTransport {
public:
    // A longer body ends the exchange as a failed transfer.
    static constexpr std::size_t maxResponseBytes = 4 * 1024 * 1024;

    // Any HTTP status is a response. Throws HttpTransportError: `address` before any contact, `transfer`
    // when the exchange fails (also when `cancel` fires), with curl's description.
    static HttpResponse perform(const HttpRequest& request, const CancelToken& cancel = {});

    // Sets the HTTP and TLS libraries up now, as the first exchange would. Their own clean-up at exit
    // runs after the exit work of whatever was made before this call: an object that sends from its
    // destructor at exit calls it while it is made.
    static void prepare();

    // The address rule above: https, or http to a loopback host; no user information.
    static bool isContactable(const std::string& url);
    // 127.0.0.0/8, ::1 (bracketed or not) or "localhost".
    static bool isLoopbackHost(const std::string& host);
};

} // namespace kadro
