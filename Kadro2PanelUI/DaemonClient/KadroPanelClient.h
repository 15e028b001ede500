#pragma once
// The panel's side of the daemon socket: owns the kit's daemon client with the product's paths, limits
// and helper launcher, sends every application command as {"value": payload} and decodes the reply's
// "value", and publishes the daemon's accessibility trust and the text of the last failed request.
// Bound to the main thread: every operation runs there, and observers are called before each change of
// `trusted` or `error`.
#include "NorviQuillonKit/Quillon/PanelDaemonClient.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelPaths.h"

#include "KadroShared/Core/Async/CancelSource.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskGroup.h"
#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Core/Protocols/PanelRPC.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Jobs/JobProgress.h"
#include "KadroShared/Models/Panel/PanelAnalyticsRequest.h"

#include <asio/awaitable.hpp>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class KadroPanelClient {
public:
    using ProgressHandler = quillon::PanelDaemonClient::ProgressHandler;
    using JobProgressHandler = std::function<asio::awaitable<void>(JobProgress)>;
    // Reads the trust instead of the daemon (tests); takes the prompt flag.
    using TrustReader = std::function<asio::awaitable<bool>(bool prompt)>;

    // Where the client finds the daemon and the helper to start. The defaults are the product's.
    struct Configuration {
        Configuration();

        quillon::PanelPaths paths;
        // Further places to look for a shipped helper bundle, searched last.
        std::vector<std::filesystem::path> additionalSourceBundles;
        std::optional<std::filesystem::path> applicationSupportRoot;
        // The clock of the reconnect pauses and request time-outs.
        std::shared_ptr<Clock> clock;
    };

    static constexpr std::int64_t maximumQueuedBytes = 64 * 1024 * 1024;
    static constexpr int maximumPendingRequests = 8;
    static constexpr int reconnectAttempts = 14;

    // Dials nothing: the first request connects. Call on the main thread; destroyed there too.
    static std::shared_ptr<KadroPanelClient> make(TrustReader trustReader = {});
    static std::shared_ptr<KadroPanelClient> make(Configuration configuration, TrustReader trustReader = {});
    // Use make(): the client must live in a main-bound shared pointer.
    KadroPanelClient(Configuration configuration, TrustReader trustReader);
    ~KadroPanelClient();
    KadroPanelClient(const KadroPanelClient&) = delete;
    KadroPanelClient& operator=(const KadroPanelClient&) = delete;

    // The time-out a command's request runs under.
    static Duration timeout(KadroCommand command);

    // The text a failure shows: the error's own message, or its kind and payload.
    static std::string description(std::exception_ptr error);

    // Sends `payload` as `command` and answers the reply's value. Every failure sets `error` to its
    // description before it reaches the caller.
    template <class Reply, class Payload>
    asio::awaitable<Reply> request(KadroCommand command, Payload payload, ProgressHandler progress = {}) {
        return isolated(MainExecutor::get(),
                        requestOnMain<Reply, Payload>(command, std::move(payload), std::move(progress)));
    }

    // Runs an import job; each progress detail that decodes as JobProgress goes to `progress`.
    asio::awaitable<ImportOutcome> run(ImportJob job, JobProgressHandler progress);

    // Sends the report in a task of the client's own and returns at once; its failures stay invisible.
    void report(PanelAnalyticsRequest request);

    // Asks for the daemon's trust (with the system's prompt when `prompt`); never fails. Concurrent
    // refreshes share one query.
    asio::awaitable<void> refreshTrust(bool prompt);

    // Cancels the client's tasks (a running trust refresh, reports) and waits for their end, then closes
    // the connection without stopping the daemon. A client going without it cancels them, and they touch
    // nothing of it afterwards.
    asio::awaitable<void> close();

    std::optional<bool> trusted() const { return trusted_; }
    std::optional<std::string> error() const { return error_; }

    // `observer` is called on the main thread before each change of `trusted` or `error`.
    void observeChanges(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

private:
    struct TrustRefresh;

    template <class Reply, class Payload>
    asio::awaitable<Reply> requestOnMain(KadroCommand command, Payload payload, ProgressHandler progress) {
        quillon::Bytes body;
        try {
            body = quillon::PanelCodec::encode(PanelRPC::Encoded<Payload>{std::move(payload)});
        } catch (...) {
            failWith(std::current_exception());
        }
        auto sending = send(command, std::move(body), std::move(progress));
        const quillon::Bytes reply = co_await std::move(sending);
        try {
            co_return quillon::PanelCodec::decode<PanelRPC::Decoded<Reply>>(reply).value;
        } catch (...) {
            failWith(std::current_exception());
        }
    }

    // The connection's request under the command's opcode and time-out; a failure sets `error`.
    asio::awaitable<quillon::Bytes> send(KadroCommand command, quillon::Bytes body, ProgressHandler progress);
    // Sets `error` to the failure's description and rethrows it.
    [[noreturn]] void failWith(std::exception_ptr error);
    void setError(std::optional<std::string> text);
    void setTrusted(bool value);
    void willChange() const;

    asio::awaitable<void> refreshTrustOnMain(bool prompt);
    asio::awaitable<void> refreshBody(std::shared_ptr<TrustRefresh> refresh, CancelToken alive);
    asio::awaitable<bool> readTrust(bool prompt);

    std::optional<bool> trusted_;
    std::optional<std::string> error_;
    std::shared_ptr<quillon::PanelDaemonClient> connection_;
    TrustReader trustReader_;
    std::shared_ptr<TrustRefresh> trustRefresh_;
    std::vector<std::function<void()>> observers_;
    // The trust refreshes and reports, and whether the client still lives (cancelled first when it goes).
    TaskGroup tasks_;
    CancelSource lifetime_;
};

} // namespace kadro
