#include "Kadro2PanelDaemon/Account/Backend/BackendHttpClient.h"

#include "NorviAnalyticsKit/Client/AnalyticsHost.h"

#include "KadroShared/Core/Coding/JsonText.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace kadro {

namespace {

constexpr std::size_t maxResponseBytes = 4 * 1024 * 1024;

struct EasyFree {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A body above the limit ends the transfer as a failed one.
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* out) {
    auto& body = *static_cast<std::string*>(out);
    const std::size_t bytes = size * count;
    if (body.size() + bytes > maxResponseBytes) return 0;
    body.append(data, bytes);
    return bytes;
}

int abortWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const CancelToken*>(cancel)->isCancelled() ? 1 : 0;
}

struct Headers {
    std::unique_ptr<curl_slist, ListFree> list;
    bool add(const std::string& line) {
        curl_slist* grown = curl_slist_append(list.get(), line.c_str());
        if (!grown) return false;
        (void)list.release();
        list.reset(grown);
        return true;
    }
};

} // namespace

BackendHttpClient::BackendHttpClient(std::string_view address, std::string apiKey, BackendHttpTuning tuning)
    : apiKey_(std::move(apiKey)), tuning_(tuning) {
    if (auto host = norvi::analytics::AnalyticsHost::parse(address)) {
        baseURL_ = host->baseURL;
        loopback_ = host->loopback;
    }
    initialiseCurlOnce();
}

BackendHttpClient::Response BackendHttpClient::send(std::string_view method, std::string_view target,
                                                    const std::optional<Json>& body,
                                                    const std::optional<std::string>& bearer,
                                                    const CancelToken& cancel) const {
    if (!isContactable()) throw BackendAuthError::network();
    std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
    Headers headers;
    const bool ready = easy && headers.add("apikey: " + apiKey_) &&
                       headers.add("Authorization: Bearer " + bearer.value_or(apiKey_)) &&
                       headers.add("Accept: application/json") &&
                       (method == "GET" || headers.add("Content-Type: application/json"));
    if (!ready) throw BackendAuthError::network();

    const std::string url = baseURL_ + std::string(target);
    const std::string verb(method);
    const std::string payload = body ? jsonText(*body, -1) : std::string();
    Response response;
    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, loopback_ ? "http,https" : "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list.get());
    if (verb == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, payload.c_str());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload.size()));
        if (verb != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, verb.c_str());
    }
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(tuning_.connectTimeout.count()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(tuning_.requestTimeout.count()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, abortWhenCancelled);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &cancel);
    if (curl_easy_perform(h) != CURLE_OK) throw BackendAuthError::network();
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

} // namespace kadro
