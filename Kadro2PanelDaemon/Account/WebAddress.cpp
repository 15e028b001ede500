/*
 * Parses and rebuilds addresses with libcurl's URL interface. Parsing copies the parts into plain
 * strings, so no curl handle outlives a call. Adding a query item opens a new handle from the
 * stored text and parses the result again, which keeps text, scheme and host in step.
 */
#include "Kadro2PanelDaemon/Account/WebAddress.h"

#include "NorviAnalyticsKit/Client/AnalyticsHost.h"

#include <curl/curl.h>

#include <memory>

namespace kadro {

namespace {

struct UrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlFree>;

// curl allocates the text, so it is copied and then released with curl_free; a part the address
// lacks gives nothing.
std::optional<std::string> partOf(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    std::string out(text);
    curl_free(text);
    return out;
}

// The flag lets through schemes that curl cannot transfer, such as an app's own. Text without a
// scheme still fails, since no default is asked for.
UrlHandle handleFor(const std::string& text) {
    UrlHandle url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return nullptr;
    return url;
}

} // namespace

std::optional<WebAddress> WebAddress::parse(std::string_view text) {
    const UrlHandle url = handleFor(std::string(text));
    if (!url) return std::nullopt;
    WebAddress address;
    auto full = partOf(url.get(), CURLUPART_URL);
    auto scheme = partOf(url.get(), CURLUPART_SCHEME);
    if (!full || !scheme) return std::nullopt;
    address.text_ = std::move(*full);
    address.scheme_ = std::move(*scheme);
    address.host_ = partOf(url.get(), CURLUPART_HOST).value_or("");
    return address;
}

bool WebAddress::isSecureOrLoopback() const {
    if (host_.empty()) return false;
    return scheme_ == "https" ||
           (scheme_ == "http" && norvi::analytics::AnalyticsHost::isLoopbackHost(host_));
}

std::optional<WebAddress> WebAddress::appendingQueryItem(std::string_view name,
                                                         std::string_view value) const {
    const UrlHandle url = handleFor(text_);
    const std::string item = std::string(name) + "=" + std::string(value);
    // Encoding spares the first '=' of the item: name "a" and value "x&y" turn the query "b=1"
    // into "b=1&a=x%26y".
    if (!url || curl_url_set(url.get(), CURLUPART_QUERY, item.c_str(), CURLU_APPENDQUERY | CURLU_URLENCODE) !=
                    CURLUE_OK)
        return std::nullopt;
    auto full = partOf(url.get(), CURLUPART_URL);
    if (!full) return std::nullopt;
    return parse(*full);
}

} // namespace kadro
