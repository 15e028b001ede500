/*
 * Listens on a Unix socket and answers framed JSON requests through the request handler. start()
 * prepares the listening socket and spawns the accept loop, which spawns a serve() task per
 * connection; serve() passes each frame to answer() and writes the reply back. The loop and the
 * connections belong to one task group, so stop() can cancel and join them together before it
 * releases the acceptor.
 */
#include "StandIns/ProTools/UI/UISocketServer.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Platform/UIAutomationSocket.h"

#include <asio/co_spawn.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/use_future.hpp>

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace standin {

namespace {

// Makes an accept error a returned value, so acceptConnections() can choose between ending and
// trying again.
constexpr auto noThrow = asio::experimental::as_tuple(asio::use_awaitable);

} // namespace

UISocketServer::UISocketServer(std::shared_ptr<UIModel> model, bool testMode, RequestObserver observer,
                               std::optional<kadro::Executor> pool)
    : handler_(std::move(model), testMode), observer_(std::move(observer)),
      strand_(asio::make_strand(pool ? std::move(*pool) : kadro::WorkerPool::shared())) {}

void UISocketServer::start(const std::filesystem::path& folder) {
    if (isRunning()) return;
    path_ = folder / kadro::UIAutomationSocket::fileName;
    // Kept local until every step has succeeded: a failed start leaves acceptor_ empty, and
    // isRunning() stays false.
    Local::acceptor acceptor(strand_);
    try {
        // Built before the unlink, as a path too long for a socket address throws here and leaves
        // the folder untouched.
        const Local::endpoint endpoint(path_.string());
        ::unlink(path_.c_str());
        acceptor.open(endpoint.protocol());
        acceptor.bind(endpoint);
        // bind() creates the file, so the mode can be set only now; doing it before listen() means
        // no client can connect under the earlier mode.
        if (::chmod(path_.c_str(), 0600) != 0)
            throw std::system_error(errno, std::generic_category(), "chmod");
        acceptor.listen(16);
    } catch (const std::system_error& e) {
        throw std::runtime_error("serving " + path_.string() + ": " + e.code().message());
    }
    acceptor_.emplace(std::move(acceptor));
    connections_ = std::make_unique<kadro::TaskGroup>(strand_);
    connections_->spawn(acceptConnections(), "UI socket listener");
}

asio::awaitable<void> UISocketServer::acceptConnections() {
    const auto cancellation = co_await asio::this_coro::cancellation_state;
    while (!kadro::isCancelled(cancellation)) {
        auto accepting = acceptor_->async_accept(noThrow);
        auto [error, socket] = co_await std::move(accepting);
        // An aborted accept ends the loop; after other errors the loop goes on to the next client.
        if (error == asio::error::operation_aborted) co_return;
        if (!error) connections_->spawn(serve(std::move(socket), ++accepted_), "UI socket connection");
    }
}

asio::awaitable<void> UISocketServer::serve(Local::socket socket, std::uint64_t connection) {
    const auto cancellation = co_await asio::this_coro::cancellation_state;
    while (!kadro::isCancelled(cancellation)) {
        auto reading = kadro::UIAutomationSocket::readFrame(socket);
        const auto frame = co_await std::move(reading);
        if (!frame) break;
        const auto reply = answer(*frame, connection);
        // Invalid UTF-8 in a reply is replaced, because dump() would otherwise throw and end the
        // connection's task.
        auto writing = kadro::UIAutomationSocket::writeFrame(
            socket, reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        if (!co_await std::move(writing)) break;
    }
    std::error_code ignored;
    socket.shutdown(Local::socket::shutdown_both, ignored);
}

// Runs without suspending, so on the strand no other request can interleave with it. Unparsable
// text gives a discarded value instead of an exception.
nlohmann::json UISocketServer::answer(const std::string& frame, std::uint64_t connection) {
    const auto started = std::chrono::steady_clock::now();
    const auto request = nlohmann::json::parse(frame, nullptr, false);
    const nlohmann::json reply = request.is_discarded()
                                     ? nlohmann::json{{"id", nullptr}, {"error", "malformed request"}}
                                     : handler_.handle(request);
    if (!observer_) return reply;
    ServedRequest served{connection, {}, "ok", {}};
    if (request.is_object() && request.contains("op") && request["op"].is_string())
        served.op = request["op"].get<std::string>();
    if (reply.contains("error"))
        served.outcome = "error: " + (reply["error"].is_string() ? reply["error"].get<std::string>()
                                                                 : reply["error"].dump());
    served.took = std::chrono::steady_clock::now() - started;
    observer_(served);
    return reply;
}

void UISocketServer::stop() {
    if (!isRunning()) return;
    connections_->cancelAll();
    // Blocks the calling thread until the tasks have ended, so it must not run on the strand,
    // which has to stay free to finish them. The acceptor is closed after the join because the
    // accept loop refers to it until then.
    asio::co_spawn(strand_, connections_->join(), asio::use_future).get();
    connections_.reset();
    std::error_code ignored;
    acceptor_->close(ignored);
    acceptor_.reset();
    ::unlink(path_.c_str());
}

} // namespace standin
