/*
 * Turns address text into an AnalyticsHost by letting libcurl split it and then checking the
 * parts. The URL handle lives for one parse call, and a helper reads each part, giving nullopt for
 * one that is absent. The loopback test is the transport's own, so both apply the same rule.
 */
#include "NorviAnalyticsKit/Client/AnalyticsHost.h"

#include "KadroShared/Core/Network/HttpTransport.h"

#include <curl/curl.h>

#include <memory>

namespace norvi::analytics {

namespace {

struct UrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<std::string> part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    // libcurl allocates the text, so it is copied before curl_free releases it.
    std::string out(text);
    curl_free(text);
    return out;
}

} // namespace

bool AnalyticsHost::isLoopbackHost(const std::string& host) {
    return kadro::HttpTransport::isLoopbackHost(host);
}

std::optional<AnalyticsHost> AnalyticsHost::parse(std::string_view text) {
    std::unique_ptr<CURLU, UrlFree> url(curl_url());
    if (!url) return std::nullopt;
    const std::string input(text);
    if (curl_url_set(url.get(), CURLUPART_URL, input.c_str(), 0) != CURLUE_OK) return std::nullopt;
    const auto scheme = part(url.get(), CURLUPART_SCHEME);
    const auto host = part(url.get(), CURLUPART_HOST);
    if (!scheme || !host || part(url.get(), CURLUPART_USER) || part(url.get(), CURLUPART_QUERY) ||
        part(url.get(), CURLUPART_FRAGMENT))
        return std::nullopt;
    const bool loopback = isLoopbackHost(*host);
    if (*scheme != "https" && !(*scheme == "http" && loopback)) return std::nullopt;
    auto full = part(url.get(), CURLUPART_URL);
    if (!full) return std::nullopt;
    while (!full->empty() && full->back() == '/')
        full->pop_back();
    return AnalyticsHost{*full, loopback};
}

} // namespace norvi::analytics
