/*
 * Carries panel commands to the daemon over one shared connection and publishes the trust answer
 * and the latest failure text. A command passes from request() through requestOnMain(), which
 * encodes the payload, to send(), which adds opcode and time-out; the reply returns the same way
 * and is decoded. Failures on this path go through failWith(), which publishes the text and
 * rethrows. Trust refreshes and analytics reports run as tasks in tasks_, so close() and the
 * destructor can cancel them. The state has no locks and relies on the main executor, so the order
 * of steps around each suspension matters.
 */
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"

#include "NorviQuillonKit/QuillonWire/Kadro2Wire.h"

#include "NorviQuillonKit/Quillon/PanelHelperLauncher.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Core/Utils/ProductIdentifier.h"
#include "KadroShared/Models/Panel/PanelTrust.h"

#include <asio/this_coro.hpp>
#include <typeinfo>

namespace kadro {

using namespace std::chrono_literals;

// One trust query and the callers that wait for it.
struct KadroPanelClient::TrustRefresh {
    explicit TrustRefresh(bool p) : prompt(p) {}

    // Each caller waits on a OneShot of its own. One that comes after finish() must return at
    // once, because nothing would resume it any more.
    asio::awaitable<void> finished() {
        if (done) co_return;
        OneShot<bool> waiter;
        waiters.push_back(waiter.promise());
        auto waiting = waiter.wait();
        co_await std::move(waiting);
    }
    void finish() {
        // Set before the waiters are resumed, so a caller entering finished() from then on does
        // not queue itself.
        done = true;
        // The list is emptied before the loop, so a resumed waiter cannot change the vector being
        // walked.
        for (const auto& waiter : std::exchange(waiters, {}))
            waiter.resume(true);
    }

    // Whether this query asks with the system's prompt; a caller that joins it compares this with
    // its own wish.
    bool prompt;
    bool done = false;
    std::vector<OneShot<bool>::Promise> waiters;
};

namespace {

asio::awaitable<void> ignoreProgress(quillon::PanelProgress) {
    co_return;
}

std::shared_ptr<quillon::PanelDaemonClient>
makeConnection(const KadroPanelClient::Configuration& configuration) {
    const auto& wire = quillon::Kadro2Wire::standard();
    auto launcher = quillon::PanelHelperLauncher::make(
        WorkerPool::shared(), configuration.paths, wire.packaging(),
        quillon::PanelHelperSignaturePolicy::development(), configuration.additionalSourceBundles,
        configuration.applicationSupportRoot, std::string(kProductIdentifier), {}, configuration.clock);
    const auto capabilities = quillon::PanelCapabilities::progress |
                              quillon::PanelCapabilities::cancellation |
                              quillon::PanelCapabilities::gracefulShutdown;
    return quillon::PanelDaemonClient::make(
        WorkerPool::shared(), configuration.clock, configuration.paths, capabilities, std::move(launcher),
        KadroPanelClient::maximumQueuedBytes, KadroPanelClient::maximumPendingRequests,
        KadroPanelClient::reconnectAttempts, quillon::PanelReconnectBackoff::steady(100ms, 800ms));
}

} // namespace

KadroPanelClient::Configuration::Configuration()
    : paths(quillon::Kadro2Wire::standard().paths()), clock(ContinuousClock::shared()) {}

std::shared_ptr<KadroPanelClient> KadroPanelClient::make(TrustReader trustReader) {
    return make(Configuration(), std::move(trustReader));
}

std::shared_ptr<KadroPanelClient> KadroPanelClient::make(Configuration configuration,
                                                         TrustReader trustReader) {
    // Checked before construction, since the members are used from the main thread without locks.
    MainExecutor::require("KadroPanelClient::make");
    return makeMainBound<KadroPanelClient>(std::move(configuration), std::move(trustReader));
}

KadroPanelClient::KadroPanelClient(Configuration configuration, TrustReader trustReader)
    : connection_(makeConnection(configuration)), trustReader_(std::move(trustReader)),
      tasks_(MainExecutor::get()) {}

KadroPanelClient::~KadroPanelClient() {
    // Comes before cancelAll() so that a refresh body resumed by the cancellation already finds
    // its token cancelled and leaves the members alone.
    lifetime_.cancel();
    tasks_.cancelAll();
}

Duration KadroPanelClient::timeout(KadroCommand command) {
    switch (command) {
    case KadroCommand::stopJob:
    case KadroCommand::holdJob:
    case KadroCommand::trust:
    case KadroCommand::cancelClassification:
    case KadroCommand::analytics:
    case KadroCommand::jobStatus:
    case KadroCommand::releaseAudio:
        return 10s;
    case KadroCommand::uiAction:
        return 210s;
    case KadroCommand::account:
        return 330s;
    case KadroCommand::openSession:
    case KadroCommand::ensureReady:
    case KadroCommand::prepareSplit:
    case KadroCommand::templateFromSession:
    case KadroCommand::templateTracks:
    case KadroCommand::currentSession:
    case KadroCommand::cutJob:
        return 600s;
    case KadroCommand::runJob:
    case KadroCommand::readSession:
    case KadroCommand::checkFile:
    case KadroCommand::classify:
    case KadroCommand::playableCopy:
        return 7200s;
    }
    // Reached only by a value outside the listed commands. Without a default label the compiler
    // can warn when a new command has no time-out.
    return 600s;
}

std::string KadroPanelClient::description(std::exception_ptr error) {
    try {
        // Rethrowing is the way to reach the stored error's type; `error` must not be null. A wire
        // error whose what() is "refused" and whose frame says "busy" gives "refused: busy".
        std::rethrow_exception(error);
    } catch (const quillon::QuillonWireError& e) {
        // The daemon's refusal reads best with its own message.
        if (const auto& frame = e.errorFrame()) return std::string(e.what()) + ": " + frame->message();
        return e.what();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

void KadroPanelClient::failWith(std::exception_ptr error) {
    setError(description(error));
    std::rethrow_exception(error);
}

// Runs before the assignment, so an observer that reads the client still sees the old value.
// Observers must not register others from inside the call, as the loop walks observers_ itself.
void KadroPanelClient::willChange() const {
    for (const auto& observer : observers_)
        observer();
}

void KadroPanelClient::setError(std::optional<std::string> text) {
    willChange();
    error_ = std::move(text);
}

void KadroPanelClient::setTrusted(bool value) {
    willChange();
    trusted_ = value;
}

asio::awaitable<quillon::Bytes> KadroPanelClient::send(KadroCommand command, quillon::Bytes body,
                                                       ProgressHandler progress) {
    // The local copy keeps the connection alive while the request is suspended.
    auto connection = connection_;
    std::exception_ptr failure;
    try {
        auto requesting = connection->request(
            quillon::PanelOpcode{static_cast<std::uint8_t>(command)}, std::move(body), {}, timeout(command),
            progress ? std::move(progress) : ProgressHandler(ignoreProgress));
        co_return co_await std::move(requesting);
    } catch (...) {
        failure = std::current_exception();
    }
    failWith(failure);
}

asio::awaitable<ImportOutcome> KadroPanelClient::run(ImportJob job, JobProgressHandler progress) {
    // The coroutine takes the handler as a parameter: its frame holds a copy, whatever the closure's life.
    auto forwarding = [](JobProgressHandler progress, quillon::PanelProgress report) -> asio::awaitable<void> {
        std::optional<JobProgress> decoded;
        try {
            // Only the detail is decoded. A mismatch ends this one report and leaves the job's
            // request running.
            decoded = quillon::PanelCodec::decode<JobProgress>(report.detail);
        } catch (const std::exception&) {
            co_return; // a detail of another shape is not this job's progress
        }
        if (!progress) co_return;
        auto passing = progress(std::move(*decoded));
        co_await std::move(passing);
    };
    auto forward = [forwarding, progress = std::move(progress)](quillon::PanelProgress report) {
        // `progress` is copied into a new coroutine frame for each report, so the handler must be
        // copyable and callable repeatedly.
        return forwarding(progress, std::move(report));
    };
    return request<ImportOutcome>(KadroCommand::runJob, std::move(job), std::move(forward));
}

void KadroPanelClient::report(PanelAnalyticsRequest request) {
    // Takes the connection and the request as arguments and uses nothing of the client, so it may
    // outlast it. It goes past send() on purpose of effect: a failure there would set `error`.
    auto send = [](std::shared_ptr<quillon::PanelDaemonClient> connection,
                   PanelAnalyticsRequest request) -> asio::awaitable<void> {
        quillon::Bytes body;
        try {
            body = quillon::PanelCodec::encode(PanelRPC::Encoded<PanelAnalyticsRequest>{request});
        } catch (const std::exception&) {
            co_return;
        }
        try {
            auto sending =
                connection->request(quillon::PanelOpcode{static_cast<std::uint8_t>(KadroCommand::analytics)},
                                    std::move(body), {}, timeout(KadroCommand::analytics), ignoreProgress);
            co_await std::move(sending);
        } catch (...) {
            // The report is best effort: nothing shows its failure.
        }
    };
    tasks_.spawn(send(connection_, request), "panel analytics report");
}

asio::awaitable<void> KadroPanelClient::refreshTrust(bool prompt) {
    return isolated(MainExecutor::get(), refreshTrustOnMain(prompt));
}

asio::awaitable<void> KadroPanelClient::refreshTrustOnMain(bool prompt) {
    // The local pointer keeps the joined query alive after trustRefresh_ has been reset.
    if (auto running = trustRefresh_) {
        auto joining = running->finished();
        co_await std::move(joining);
        // A joined query without the prompt does not satisfy a caller who wants it, unless it
        // found trust. If it ended with false or with no answer, a second query runs with the
        // prompt; if it ended with true, the user is not asked.
        if (prompt && !running->prompt && trusted_ != true) {
            auto prompting = refreshTrustOnMain(true);
            co_await std::move(prompting);
        }
        co_return;
    }
    auto refresh = std::make_shared<TrustRefresh>(prompt);
    // Stored before the task is spawned, so callers arriving from now on join this query and its
    // body finds itself here when it clears the pointer.
    trustRefresh_ = refresh;
    tasks_.spawn(refreshBody(refresh, lifetime_.token()), "trust refresh");
    auto waiting = refresh->finished();
    co_await std::move(waiting);
}

// Started and resumed later than asked: a client gone meanwhile is not touched, only the query's waiters
// are released.
asio::awaitable<void> KadroPanelClient::refreshBody(std::shared_ptr<TrustRefresh> refresh, CancelToken alive) {
    if (alive.isCancelled()) {
        refresh->finish();
        co_return;
    }
    std::optional<bool> answer;
    std::optional<std::string> failure;
    try {
        auto reading = readTrust(refresh->prompt);
        answer = co_await std::move(reading);
    } catch (...) {
        // description() is static, so it needs no living client; the members are used only after
        // the next check.
        failure = description(std::current_exception());
    }
    // Checked again because the client may have gone while the answer was awaited.
    if (alive.isCancelled()) {
        refresh->finish();
        co_return;
    }
    // A cancelled task, as after close(), publishes neither its answer nor its failure at this
    // point.
    if (!isCancelled(co_await asio::this_coro::cancellation_state)) {
        if (answer) {
            setTrusted(*answer);
            // A successful refresh also clears the text left by an earlier failed request.
            setError(std::nullopt);
        } else if (failure) {
            // Needed for the injected reader, whose errors do not pass through failWith(); a
            // daemon failure has set the same text already. trusted_ keeps its last answer.
            setError(failure);
        }
    }
    // Must precede finish(): a woken caller that wants the prompt calls refreshTrustOnMain()
    // again, and would otherwise find this finished query and join it over and over.
    if (trustRefresh_ == refresh) trustRefresh_.reset();
    refresh->finish();
}

asio::awaitable<bool> KadroPanelClient::readTrust(bool prompt) {
    if (trustReader_) {
        auto reading = trustReader_(prompt);
        co_return co_await std::move(reading);
    }
    // Uses requestOnMain() directly because the refresh task already runs on the main executor.
    // The payload is the bare prompt flag.
    auto asking = requestOnMain<PanelTrust, bool>(KadroCommand::trust, prompt, ProgressHandler());
    const PanelTrust trust = co_await std::move(asking);
    co_return trust.trusted;
}

asio::awaitable<void> KadroPanelClient::close() {
    // No captures: the lambda is gone when the task runs, so the client goes in as the frame's argument.
    auto closing = [](KadroPanelClient* client) -> asio::awaitable<void> {
        // The tasks are cancelled and joined before the connection closes, so none of them is
        // still using it. The client must stay alive until this coroutine ends, since only a raw
        // pointer to it is held.
        client->tasks_.cancelAll();
        auto joining = client->tasks_.join();
        co_await std::move(joining);
        auto closing = client->connection_->close(false);
        co_await std::move(closing);
    };
    return isolated(MainExecutor::get(), closing(this));
}

} // namespace kadro
