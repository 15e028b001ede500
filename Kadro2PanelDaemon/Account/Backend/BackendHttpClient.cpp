#include "Kadro2PanelDaemon/Account/Backend/BackendHttpClient.h"

#include "NorviAnalyticsKit/Client/AnalyticsHost.h"

#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Network/HttpTransport.h"
#include "KadroShared/Core/Network/HttpTransportError.h"

namespace kadro {

BackendHttpClient::BackendHttpClient(std::string_view address, std::string apiKey, BackendHttpTuning tuning)
    : apiKey_(std::move(apiKey)), tuning_(tuning) {
    if (auto host = norvi::analytics::AnalyticsHost::parse(address)) baseURL_ = host->baseURL;
}

BackendHttpClient::Response BackendHttpClient::send(std::string_view method, std::string_view target,
                                                    const std::optional<Json>& body,
                                                    const std::optional<std::string>& bearer,
                                                    const CancelToken& cancel) const {
    if (!isContactable()) throw BackendAuthError::network();
    HttpRequest request;
    request.method = std::string(method);
    request.url = baseURL_ + std::string(target);
    request.headers = {"apikey: " + apiKey_, "Authorization: Bearer " + bearer.value_or(apiKey_),
                       "Accept: application/json"};
    if (method != "GET") {
        request.headers.push_back("Content-Type: application/json");
        request.body = body ? jsonText(*body, -1) : std::string();
    }
    request.connectTimeout = tuning_.connectTimeout;
    request.timeout = tuning_.requestTimeout;
    try {
        auto response = HttpTransport::perform(request, cancel);
        return {response.status, std::move(response.body)};
    } catch (const HttpTransportError&) {
        throw BackendAuthError::network();
    }
}

} // namespace kadro
