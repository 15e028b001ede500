#pragma once
// Blocking JSON requests to the account back end over the shared HTTP transport. The address must be
// https (http only to a loopback host); any other address, or one that does not parse, is never
// contacted and every request fails as `network`. TLS is verified and redirects are not followed.
// Nothing here logs.
#include "Kadro2PanelDaemon/Account/Backend/BackendAuthError.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Coding/Coding.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

struct BackendHttpTuning {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds requestTimeout{30'000};
};

class BackendHttpClient {
public:
    struct Response {
        long status = 0;
        std::string body;
    };

    BackendHttpClient(std::string_view address, std::string apiKey, BackendHttpTuning tuning = {});

    bool isContactable() const { return !baseURL_.empty(); }

    // `target` is the path and query after the address ("/auth/v1/user"). The request carries "apikey"
    // and "Authorization: Bearer" with `bearer`, else the key. Throws BackendAuthError::network when the
    // request does not get through (also when `cancel` fires); any HTTP status is a response.
    Response send(std::string_view method, std::string_view target, const std::optional<Json>& body,
                  const std::optional<std::string>& bearer, const CancelToken& cancel = {}) const;

private:
    std::string baseURL_; // empty when the address is refused
    std::string apiKey_;
    BackendHttpTuning tuning_;
};

} // namespace kadro
