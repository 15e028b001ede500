/*
 * Turns one address, path and header list into a GET whose answer is either the body or a
 * WebServiceError. The coroutine checks the address, hands the finished request to a worker of the
 * shared pool through transfer(), and picks the outcome once the worker is done. Only the worker
 * touches the network.
 */
#include "Kadro2PanelUI/Platform/WebServiceGet.h"

#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Network/HttpTransport.h"
#include "KadroShared/Core/Network/HttpTransportError.h"

#include <QUrl>

namespace kadro {

namespace {

// Made outside the coroutine: the request travels to the pool inside the task, owned by it alone.
asio::awaitable<HttpResponse> transfer(HttpRequest request) {
    return runOn(WorkerPool::shared(), [request = std::move(request)](const CancelToken& cancel) {
        return HttpTransport::perform(request, cancel);
    });
}

} // namespace

asio::awaitable<std::variant<std::string, WebServiceError>>
WebServiceGet::operator()(std::string baseURL, std::string path, std::vector<std::string> headers) const {
    const QUrl url(QString::fromStdString(baseURL + path), QUrl::StrictMode);
    // A base without a scheme, such as "host/api", parses as a relative URL and ends here.
    if (!url.isValid() || url.isRelative()) co_return WebServiceError::unreachable();
    HttpRequest request;
    request.url = url.toString(QUrl::FullyEncoded).toStdString();
    request.headers = {"Accept: application/json"};
    request.headers.insert(request.headers.end(), headers.begin(), headers.end());
    request.connectTimeout = timeout_;
    request.timeout = timeout_;
    std::optional<HttpResponse> response;
    std::string failure;
    // Only HttpTransportError becomes an outcome; other exceptions reach the awaiting caller. An
    // empty `response` below therefore means that the transfer threw.
    try {
        response = co_await transfer(std::move(request));
    } catch (const HttpTransportError& error) {
        failure = error.what();
    }
    if (!response) {
        log_.error(prefix_ + "unreachable \xE2\x80\x94 " + failure);
        co_return WebServiceError::unreachable();
    }
    if (response->status != 200) {
        log_.error(prefix_ + path + " refused with " + std::to_string(response->status));
        co_return WebServiceError::refused(response->status);
    }
    // The body is part of `response`, not a local of its own, so without the move it would be
    // copied.
    co_return std::move(response->body);
}

} // namespace kadro
