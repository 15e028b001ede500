/*
 * Runs one blocking HTTP exchange per call on a fresh curl easy handle. The address is parsed and
 * judged first, so a refused one throws before any connection is tried; then the options are set
 * and the transfer runs. While it runs, curl calls back into this code to append body bytes and to
 * ask whether to stop, and either callback can end the exchange. Owning pointers release the
 * handle, the parsed address and the header list when a call returns or throws.
 */
#include "KadroShared/Core/Network/HttpTransport.h"

#include "KadroShared/Core/Network/HttpTransportError.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace kadro {

namespace {

struct EasyFree {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl allocates the text, so it is copied and then given back with curl_free. A part that the
// address lacks comes back as none.
std::optional<std::string> urlPart(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    std::string out(text);
    curl_free(text);
    return out;
}

// The scheme's and host's verdict: none when the address is refused, else whether the host is loopback.
std::optional<bool> loopbackOf(const std::string& address) {
    std::unique_ptr<CURLU, UrlFree> url(curl_url());
    // With no flags set, curl does not guess a scheme: "example.com/x" fails to parse and is
    // refused.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return std::nullopt;
    const auto scheme = urlPart(url.get(), CURLUPART_SCHEME);
    const auto host = urlPart(url.get(), CURLUPART_HOST);
    if (!scheme || !host || urlPart(url.get(), CURLUPART_USER)) return std::nullopt;
    const bool loopback = HttpTransport::isLoopbackHost(*host);
    if (*scheme != "https" && !(*scheme == "http" && loopback)) return std::nullopt;
    return loopback;
}

// Returning fewer bytes than were offered makes curl fail the transfer. A body of exactly
// 4,194,304 bytes still passes; one byte more returns 0, and perform throws.
std::size_t collectBody(char* data, std::size_t size, std::size_t count, void* out) {
    auto& body = *static_cast<std::string*>(out);
    const std::size_t bytes = size * count;
    if (body.size() + bytes > HttpTransport::maxResponseBytes) return 0;
    body.append(data, bytes);
    return bytes;
}

// Any result but 0 makes curl abort, which perform reports as a failed transfer.
int abortWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const CancelToken*>(cancel)->isCancelled() ? 1 : 0;
}

std::unique_ptr<curl_slist, ListFree> headerList(const std::vector<std::string>& lines) {
    std::unique_ptr<curl_slist, ListFree> list;
    for (const auto& line : lines) {
        // On failure the append returns null and leaves the old list intact, so `list` keeps
        // ownership until the check has passed.
        curl_slist* grown = curl_slist_append(list.get(), line.c_str());
        if (!grown) throw HttpTransportError::transfer("no memory for the request headers");
        (void)list.release();
        // The new head already leads to the old nodes. Without the release before it, this reset
        // would free nodes that are still in use.
        list.reset(grown);
    }
    return list;
}

} // namespace

bool HttpTransport::isLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

void HttpTransport::prepare() {
    initialiseCurlOnce();
}

bool HttpTransport::isContactable(const std::string& url) {
    initialiseCurlOnce();
    return loopbackOf(url).has_value();
}

HttpResponse HttpTransport::perform(const HttpRequest& request, const CancelToken& cancel) {
    initialiseCurlOnce();
    const auto loopback = loopbackOf(request.url);
    if (!loopback) throw HttpTransportError::address("the address is not one to contact");
    std::unique_ptr<CURL, EasyFree> easy(curl_easy_init());
    if (!easy) throw HttpTransportError::transfer("no HTTP client");
    const auto headers = headerList(request.headers);

    const std::string payload = request.body.value_or(std::string()); // curl reads it during the transfer
    HttpResponse response;
    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, *loopback ? "http,https" : "https");
    // A redirect could lead to an address that loopbackOf has not judged.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    if (request.method == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, payload.c_str());
        // The explicit size lets a body with zero bytes in it go out whole; without it curl would
        // stop at the first one.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload.size()));
        // POSTFIELDS has already made this a POST with a body; only the method's name is replaced,
        // for example by PUT.
        if (request.method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &response.body);
    // curl calls the progress callback only when this is 0, so cancellation depends on it.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, abortWhenCancelled);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &cancel);
    if (const CURLcode result = curl_easy_perform(h); result != CURLE_OK)
        throw HttpTransportError::transfer(curl_easy_strerror(result));
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

} // namespace kadro
