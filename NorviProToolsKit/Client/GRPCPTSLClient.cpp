/*
 * Keeps one registered connection to the scripting service and sends commands over it. Both
 * connect and perform move to the main executor, where the connection id, header version and
 * warnings are used without locks. Concurrent connects share one handshake, which tries header
 * versions in turn and stores the id that later requests carry. A command is encoded and sent, its
 * error payload is classified, and then its status is checked. If the service does not know the
 * connection, the id is dropped and, where allowed, the client registers again and repeats the
 * command once.
 */
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Client/PTSLText.h"
#include "NorviProToolsKit/Envelope/PTSLLog.h"
#include "NorviProToolsKit/Errors/PTSLError.h"
#include "NorviProToolsKit/Errors/ProToolsImportErrors.h"
#include "NorviProToolsKit/Messaging/Connection/BodyConnection.h"
#include "NorviProToolsKit/Messaging/Connection/PTSLVersionReply.h"
#include "NorviProToolsKit/Messaging/Connection/Reply.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <asio/co_spawn.hpp>
#include <asio/error.hpp>
#include <asio/this_coro.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace norvi::protools {

// The registration in flight; every caller of connect waits on its own continuation here.
struct GRPCPTSLClient::Handshake {
    // The value carries no meaning: success resumes with true, and a failure is delivered as an
    // exception.
    std::vector<kadro::OneShot<bool>> waiters;
};

namespace {

template <class Field, class Test>
bool anyEntry(const std::vector<PTSLCommandError>& errors, Field field, Test test) {
    // An entry that lacks the chosen optional field counts as no match.
    return std::any_of(errors.begin(), errors.end(), [&](const PTSLCommandError& e) {
        const auto& value = e.*field;
        return value && test(*value);
    });
}

// Searches arrays and objects to any depth. Without this check the JSON writer would put null in
// place of a NaN or an infinity, and the service would receive a different value.
void requireFiniteNumbers(const kadro::Json& value) {
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
        throw std::domain_error("a floating-point value JSON cannot represent");
    if (value.is_structured())
        for (const auto& child : value)
            requireFiniteNumbers(child);
}

// Absent parts print as zero, so a version with only major 5 reads "5/0/0".
std::string headerText(const PTSLHeaderVersion& v) {
    return fmt::format("{}/{}/{}", v.major, v.minor.value_or(0), v.revision.value_or(0));
}

bool isExactlyCurrent(const PTSLHeaderVersion& v) {
    return v == PTSLHeaderVersion::current();
}

// Only a PTSLError can make registration try the next header version.
bool fallsBack(const std::exception_ptr& failure, const PTSLHeaderVersion& candidate) {
    try {
        std::rethrow_exception(failure);
    } catch (const PTSLError& error) {
        // A version mismatch moves on whichever candidate was tried.
        if (error.kind() == PTSLError::Kind::protocolVersionMismatch) return true;
        // Silence counts as a refusal only for the current header format. With an older candidate
        // a timeout ends the registration instead of leading to another attempt.
        if (!isExactlyCurrent(candidate)) return false;
        // An exceeded deadline can also arrive as a connection failure, recognised by its text:
        // "gRPC status deadlineExceeded (4)" matches here.
        return error.kind() == PTSLError::Kind::timeout ||
               (error.kind() == PTSLError::Kind::connectionFailed &&
                containsIgnoringCase(error.message(), "deadline"));
    } catch (...) {
        return false;
    }
}

// Rethrowing is the way to get back the type of a stored exception, and with it the text for the
// log.
std::string describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const PTSLError& error) {
        return error.description();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

GRPCPTSLClient::GRPCPTSLClient(std::string host, std::int64_t port, std::unique_ptr<PTSLTransport> transport,
                               std::string label, PTSLHeaderVersion preferredHeaderVersion)
    : host_(std::move(host)), port_(port), transport_(std::move(transport)), label_(std::move(label)),
      headerVersion_(preferredHeaderVersion) {}

std::shared_ptr<GRPCPTSLClient> GRPCPTSLClient::make(std::string host, std::int64_t port,
                                                     std::unique_ptr<PTSLTransport> transport,
                                                     std::string label,
                                                     PTSLHeaderVersion preferredHeaderVersion) {
    // The client has to be owned by a shared pointer, because connect and perform call
    // shared_from_this.
    return kadro::makeMainBound<GRPCPTSLClient>(std::move(host), port, std::move(transport), std::move(label),
                                                preferredHeaderVersion);
}

// ---- registration ----

asio::awaitable<void> GRPCPTSLClient::connect(std::string companyName, std::string applicationName) {
    // Held in this frame so the client outlives the move to the main executor, even if the caller
    // lets go of it meanwhile.
    auto self = shared_from_this();
    auto main = kadro::MainExecutor::get();
    auto work = self->connectOnMain(std::move(companyName), std::move(applicationName));
    co_await kadro::isolated(main, std::move(work));
}

asio::awaitable<void> GRPCPTSLClient::connectOnMain(std::string companyName, std::string applicationName) {
    // A stored id means the client is registered. The names passed now are then ignored, and
    // nothing is sent.
    if (!sessionId_.empty()) {
        PTSLLog::debug(fmt::format("PTSL connect [{}] → reusing connectionId={}", label_, sessionId_));
        co_return;
    }
    kadro::OneShot<bool> outcome;
    if (handshake_) {
        PTSLLog::debug(fmt::format("PTSL connect [{}] → joining the handshake already on the wire", label_));
        // A caller that joins gets the result of the first caller's names; its own are not used.
        handshake_->waiters.push_back(outcome);
    } else {
        handshake_ = std::make_shared<Handshake>();
        handshake_->waiters.push_back(outcome);
        // Posted, so the handshake is stored before it can run. The run holds the client to its end.
        kadro::spawn(
            kadro::MainExecutor::get(),
            runHandshake(weak_from_this(), handshake_, std::move(companyName), std::move(applicationName)),
            "PTSL handshake");
    }
    // The handshake is a task of its own, so the first caller waits for the outcome just as those
    // that joined do.
    co_await outcome.wait();
}

asio::awaitable<void> GRPCPTSLClient::runHandshake(std::weak_ptr<GRPCPTSLClient> client,
                                                   std::shared_ptr<Handshake> flight, std::string companyName,
                                                   std::string applicationName) {
    std::exception_ptr failure;
    if (auto self = client.lock()) {
        try {
            auto work = self->registerOnMain(std::move(companyName), std::move(applicationName));
            co_await std::move(work);
        } catch (...) {
            // Kept instead of thrown, so that the handshake is cleared and every waiter is told
            // below.
            failure = std::current_exception();
        }
        // Cleared before the waiters resume, so one that calls connect again after a failure
        // starts a new handshake and does not join the finished one. The comparison leaves a
        // different, newer handshake alone.
        if (self->handshake_ == flight) self->handshake_.reset();
    }
    for (auto& waiter : flight->waiters)
        failure ? waiter.fail(failure) : waiter.resume(true);
}

asio::awaitable<void> GRPCPTSLClient::registerOnMain(std::string companyName, std::string applicationName) {
    // The names are saved before the outcome is known; recover needs them to register again
    // without its caller supplying them.
    registeredCompanyName_ = companyName;
    registeredApplicationName_ = applicationName;
    // Marks commands sent from inside the handshake. A refusal of one of them must not start
    // recovery, which would join this same handshake and wait for itself.
    registering_ = true;
    std::exception_ptr failure;
    try {
        auto work = registerWithFallback(companyName, applicationName);
        co_await std::move(work);
    } catch (...) {
        // Caught so that the flag is reset on failure as well as on success.
        failure = std::current_exception();
    }
    registering_ = false;
    if (failure) std::rethrow_exception(failure);
}

std::vector<PTSLHeaderVersion> GRPCPTSLClient::registrationCandidates(const PTSLHeaderVersion& current) {
    // The order is the order of attempts, and duplicates are dropped below. Starting from
    // legacy(4), when current() is a different version, the result is legacy(4), legacy(5),
    // current().
    std::vector<PTSLHeaderVersion> all{current, PTSLHeaderVersion::legacy(5), PTSLHeaderVersion::legacy(4)};
    if (!isExactlyCurrent(current)) all.push_back(PTSLHeaderVersion::current());
    std::vector<PTSLHeaderVersion> out;
    for (const auto& v : all)
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    return out;
}

asio::awaitable<void> GRPCPTSLClient::registerWithFallback(const std::string& companyName,
                                                           const std::string& applicationName) {
    // Computed once, because the loop overwrites the header version the list is built from.
    const auto candidates = registrationCandidates(headerVersion_);
    std::optional<PTSLResponse> accepted;
    for (std::size_t i = 0; i < candidates.size() && !accepted; ++i) {
        // performOnMain reads this member when it builds the request, so it is set before the
        // attempt. The accepted version stays in place for later commands.
        headerVersion_ = candidates[i];
        PTSLLog::debug(fmt::format("PTSL connect [{}] → {}:{} header={}", label_, host_, port_,
                                   headerText(headerVersion_)));
        std::exception_ptr failure;
        try {
            PTSLBody body = BodyConnection{companyName, applicationName};
            auto work = performOnMain(PTSLCommand::registerConnection, body, Tolerance(), true);
            accepted = co_await std::move(work);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) break;
        // Failures that say nothing about the header format, such as a refused connection, end the
        // registration at once.
        if (!fallsBack(failure, candidates[i])) std::rethrow_exception(failure);
        PTSLLog::info(
            fmt::format("PTSL registration did not accept header version {} — trying the next supported "
                        "format",
                        candidates[i].major));
        // The last candidate's failure goes to the caller. The loop therefore ends normally only
        // with a reply, and reading accepted below is valid.
        if (i + 1 == candidates.size()) std::rethrow_exception(failure);
    }
    try {
        if (auto id = accepted->decodeBody<Reply>(PTSLCommand::registerConnection).session_id)
            sessionId_ = *id;
    } catch (const PTSLError&) {
        // A reply without a readable connection id leaves the client unregistered.
    }
    PTSLLog::debug(fmt::format("PTSL registered [{}] → connectionId={}", label_, sessionId_));
    // Runs as part of the handshake, so waiters resume only after the version probe has ended.
    auto probe = detectHostVersion(std::move(*accepted));
    co_await std::move(probe);
}

asio::awaitable<void> GRPCPTSLClient::detectHostVersion(PTSLResponse registerResponse) {
    // The probe is made once per client. A later registration only fills in a version that is
    // still unknown, from its own reply.
    if (hostVersionProbed_) {
        if (!hostVersion_) hostVersion_ = registerResponse.hostVersion;
        co_return;
    }
    // Set before the request goes out, so a failed probe is not repeated at the next registration.
    hostVersionProbed_ = true;
    hostVersion_ = registerResponse.hostVersion;
    // The extra command is sent only when the registration reply carried no version. Its failure
    // is swallowed, because a missing version must not fail the registration.
    if (!hostVersion_) {
        try {
            auto work = performOnMain(PTSLCommand::getPTSLVersion, PTSLBody(), Tolerance(), true);
            const auto response = co_await std::move(work);
            hostVersion_ = response.decodeBody<PTSLVersionReply>(PTSLCommand::getPTSLVersion).hostVersion();
        } catch (const std::exception&) {
            // The version stays unknown.
        }
    }
    PTSLLog::info(
        fmt::format("PTSL host version [{}] → {}, client {}", label_,
                    hostVersion_ ? hostVersion_->description() : "unknown (pre-2025.06 or unreadable)",
                    PTSLVersion::current().description()));
}

// ---- command execution ----

asio::awaitable<PTSLResponse> GRPCPTSLClient::perform(PTSLCommand command, PTSLBody body,
                                                      Tolerance tolerating, bool allowingRecovery) {
    auto self = shared_from_this();
    auto main = kadro::MainExecutor::get();
    auto work = self->performOnMain(command, std::move(body), std::move(tolerating), allowingRecovery);
    co_return co_await kadro::isolated(main, std::move(work));
}

asio::awaitable<PTSLResponse> GRPCPTSLClient::performOnMain(PTSLCommand command, PTSLBody body,
                                                            Tolerance tolerating, bool allowingRecovery) {
    // Each attempt takes a new number, a retry included.
    ++taskCounter_;
    // The list holds only the notes of the latest command, so they have to be read before another
    // one starts.
    warningsOfLastCommand_.clear();
    // The id and header version are read now, so a change during the wait does not affect this
    // request. The body is encoded but not moved, because a retry may need it again. Encoding can
    // throw, in which case nothing is sent.
    PTSLRequest request{taskCounter_, command, sessionId_, encodeBody(body), headerVersion_};

    std::optional<PTSLResponse> response;
    std::exception_ptr sendFailure;
    try {
        auto sending = transport_->send(std::move(request));
        response = co_await std::move(sending);
    } catch (...) {
        // Stored because a coroutine cannot await inside a catch handler, and reading the
        // cancellation state needs an await.
        sendFailure = std::current_exception();
    }
    if (sendFailure) {
        // A call its caller cancelled (a Stop) ends as an abort, whatever the wire made of it.
        const auto state = co_await asio::this_coro::cancellation_state;
        const bool cancelled = kadro::isCancelled(state);
        // Called before either throw, since this is where it is decided whether the connection id
        // is kept.
        noteTransportFailure(command, sendFailure, cancelled);
        if (cancelled)
            throw std::system_error(asio::error::operation_aborted,
                                    "PTSL " + std::string(commandName(command)) + " cancelled by its caller");
        std::rethrow_exception(sendFailure);
    }

    const std::string errorText = response->errorJSON.value_or("");
    const auto outcome = classifyErrors(command, errorText, tolerating, allowingRecovery);
    // The retry goes through performOnMain itself, so its reply is already checked and is returned
    // as it is.
    if (outcome == ErrorOutcome::lostRegistration) {
        auto retry = recover(command, std::move(body), std::move(tolerating));
        co_return co_await std::move(retry);
    }
    // A tolerated error may come with a failed status, and checking that would throw the very
    // error the caller chose to accept.
    if (outcome != ErrorOutcome::tolerated) checkStatus(command, *response, errorText);
    co_return std::move(*response);
}

// The order of the tests decides the result: non-fatal entries first, then the caller's tolerance,
// version mismatch, unknown connection, no open session, and last the general failure. Returning
// accepted does not yet mean success, because the status is still checked afterwards.
GRPCPTSLClient::ErrorOutcome GRPCPTSLClient::classifyErrors(PTSLCommand command, const std::string& errorText,
                                                            const Tolerance& tolerating,
                                                            bool allowingRecovery) {
    if (errorText.empty()) return ErrorOutcome::accepted;
    const std::string name(commandName(command));
    const auto entries = PTSLResponseError::decode(errorText);
    if (!entries) {
        PTSLLog::error(fmt::format("PTSL {}: undecodable error payload: {}", name, errorText));
        // An error payload that cannot be read counts as a failure, since nothing shows that it
        // was only a warning.
        throw PTSLError::commandFailed(ProToolsImportErrors::humanize(errorText));
    }
    // One fatal entry makes the whole payload fatal; warnings that come with it are not recorded
    // in the list.
    const bool anyFatal = std::any_of(entries->begin(), entries->end(),
                                      [](const PTSLCommandError& e) { return !e.isNonFatal(); });
    if (!anyFatal) {
        if (entries->empty()) return ErrorOutcome::accepted;
        for (const auto& e : *entries)
            if (e.commandErrorMessage) warningsOfLastCommand_.push_back(*e.commandErrorMessage);
        PTSLLog::info(fmt::format("PTSL {} note (non-fatal): {}", name, errorText));
        return ErrorOutcome::accepted;
    }
    // The caller sees all entries, non-fatal ones too. Being asked before the tests below, it can
    // accept even an unknown-connection error, and the id is then kept.
    if (tolerating && tolerating(*entries)) {
        PTSLLog::info(fmt::format("PTSL {} tolerated: {}", name, errorText));
        return ErrorOutcome::tolerated;
    }
    if (isProtocolVersionMismatch(*entries)) {
        // Takes the first entry that has a message, which need not be the one that carries the
        // mismatch type.
        const auto withMessage =
            std::find_if(entries->begin(), entries->end(),
                         [](const PTSLCommandError& e) { return e.commandErrorMessage.has_value(); });
        throw PTSLError::protocolVersionMismatch(withMessage != entries->end()
                                                     ? *withMessage->commandErrorMessage
                                                     : "Pro Tools rejected the PTSL request-header version");
    }
    if (isUnregisteredConnection(*entries)) {
        // Must be cleared before any recovery, because connectOnMain returns early while an id is
        // stored.
        sessionId_.clear();
        const auto reason = whyNoRecovery(command, allowingRecovery);
        if (!reason) return ErrorOutcome::lostRegistration;
        // Without a retry, control goes on to the throws below, so the caller still gets an error.
        PTSLLog::error(fmt::format("PTSL {} [{}]: Pro Tools does not know this connection and it will not be "
                                   "retried here ({}) — the stale registration is dropped so the next "
                                   "connect() re-registers",
                                   name, label_, *reason));
    }
    if (isNoOpenSession(*entries))
        throw PTSLError::noOpenSession(std::string(ProToolsImportErrors::noOpenSessionMessage));
    throw PTSLError::commandFailed(
        ProToolsImportErrors::humanize(PTSLResponseError::canonicalText(errorText)));
}

void GRPCPTSLClient::checkStatus(PTSLCommand command, const PTSLResponse& response,
                                 const std::string& errorText) {
    const std::string name(commandName(command));
    // A reply without a header, or with a status outside the table, has an unknown outcome.
    if (!response.statusNumber)
        throw PTSLError::commandFailed("PTSL " + name + " reply has no header, so its outcome is unknown");
    if (!response.status)
        throw PTSLError::commandFailed("PTSL " + name + " reply has an unknown task status (" +
                                       std::to_string(*response.statusNumber) + ")");
    // Fatal payloads have already thrown or been tolerated, so any text left here holds no fatal
    // entry. The failed status alone then decides.
    if (isFailure(*response.status))
        throw PTSLError::commandFailed(
            "PTSL " + name + " failed (status " + std::string(kadro::enumText(*response.status)) + ") with " +
            (errorText.empty() ? "no error payload" : "warnings-only error payload"));
}

void GRPCPTSLClient::noteTransportFailure(PTSLCommand command, const std::exception_ptr& failure,
                                          bool cancelledByCaller) {
    try {
        std::rethrow_exception(failure);
    } catch (const PTSLError& error) {
        // The text decides whether the id survives. "gRPC status cancelled (1)" matches a
        // transient pattern and keeps it; "gRPC status unavailable (14)" matches none, so the id
        // is dropped and the next connect registers again.
        if (error.kind() == PTSLError::Kind::connectionFailed && isTransient(error.message())) {
            if (cancelledByCaller)
                PTSLLog::info(fmt::format("PTSL {}: cancelled by its caller ({}) — registration kept",
                                          commandName(command), error.message()));
            else
                PTSLLog::error(fmt::format("PTSL {}: transient connection failure ({}) — registration kept",
                                           commandName(command), error.message()));
        } else if (error.kind() == PTSLError::Kind::connectionFailed ||
                   error.kind() == PTSLError::Kind::notConnected) {
            // Reached only for lost or absent connections. Other kinds, a timeout among them,
            // leave the registration as it is.
            sessionId_.clear();
        }
    } catch (...) {
    }
}

// Returns the first reason that applies, for the log; an empty result means recovery may go ahead.
std::optional<std::string> GRPCPTSLClient::whyNoRecovery(PTSLCommand command, bool allowingRecovery) const {
    // recover passes false for its second attempt, which limits a command to one retry.
    if (!allowingRecovery) return "the retry after re-registering was refused too";
    if (registering_) return "the refusal came from inside the handshake itself";
    if (command == PTSLCommand::registerConnection || command == PTSLCommand::pollEvents)
        return std::string(commandName(command)) + " is excluded from the retry";
    if (!registeredCompanyName_ || !registeredApplicationName_)
        return "no registration identity is known yet (perform before any connect)";
    return std::nullopt;
}

asio::awaitable<PTSLResponse> GRPCPTSLClient::recover(PTSLCommand command, PTSLBody body,
                                                      Tolerance tolerating) {
    const std::string name(commandName(command));
    PTSLLog::error(fmt::format("PTSL {} [{}]: Pro Tools does not know this connection — re-registering and "
                               "retrying {} once",
                               name, label_, name));
    std::exception_ptr failure;
    try {
        // Already on the main executor, so the inner function is called directly. If a handshake
        // is in flight this joins it, and several refused commands then share one registration.
        auto work = connectOnMain(*registeredCompanyName_, *registeredApplicationName_);
        co_await std::move(work);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const auto state = co_await asio::this_coro::cancellation_state;
        // Both tests are needed: an abort that this caller did not ask for is still logged as an
        // error.
        if (kadro::isAbortFailure(failure) && kadro::isCancelled(state))
            PTSLLog::info(fmt::format("PTSL {}: re-registration cut short by its caller ({}) — the "
                                      "registration stays dropped for the next connect()",
                                      name, describe(failure)));
        else
            PTSLLog::error(
                fmt::format("PTSL {}: re-registration FAILED ({}) — the registration stays dropped for the "
                            "next connect()",
                            name, describe(failure)));
        std::rethrow_exception(failure);
    }
    // The new request picks up the new connection id from the member. With recovery off, a second
    // refusal is thrown and does not loop.
    auto retry = performOnMain(command, std::move(body), std::move(tolerating), false);
    auto response = co_await std::move(retry);
    PTSLLog::info(fmt::format("PTSL {} [{}] succeeded after re-registering → connectionId={}", name, label_,
                              sessionId_));
    co_return response;
}

// ---- body encoding and classification ----

std::string GRPCPTSLClient::encodeBody(const PTSLBody& body) {
    // An empty body is sent as an empty string, not as "{}".
    if (body.isEmpty()) return {};
    const auto json = body.json();
    requireFiniteNumbers(json);
    // Written compactly, without indentation. The strict handler throws on text that is not valid
    // UTF-8 instead of replacing it.
    const std::string text = json.dump(-1, ' ', false, kadro::Json::error_handler_t::strict);
    // Outside strings JSON has no slash, so every slash here is inside a string value.
    std::string out;
    // Room for the unescaped text; each slash adds one character beyond it.
    out.reserve(text.size());
    for (char c : text) {
        // The value a/b is written as a\/b, which a JSON reader decodes to the same string.
        if (c == '/') out += '\\';
        out += c;
    }
    return out;
}

bool GRPCPTSLClient::isProtocolVersionMismatch(const std::vector<PTSLCommandError>& errors) {
    return anyEntry(errors, &PTSLCommandError::commandErrorType, [](const std::string& type) {
        return containsIgnoringCase(type, "SDK_VersionMismatch");
    });
}

bool GRPCPTSLClient::isUnregisteredConnection(const std::vector<PTSLCommandError>& errors) {
    // The service's type for a connection id it cannot read; an older host only says so in words.
    if (anyEntry(errors, &PTSLCommandError::commandErrorType,
                 [](const std::string& type) { return type == "SDK_SessionIdParseError"; }))
        return true;
    // Matching on wording is broad: any message that mentions this command name, in any letter
    // case, counts as an unknown connection.
    return anyEntry(errors, &PTSLCommandError::commandErrorMessage, [](const std::string& message) {
        return containsIgnoringCase(message, "RegisterConnection");
    });
}

bool GRPCPTSLClient::isNoOpenSession(const std::vector<PTSLCommandError>& errors) {
    return anyEntry(errors, &PTSLCommandError::commandErrorType, [](const std::string& type) {
        // A substring test that respects letter case, so a type with extra text around the name
        // still matches.
        return type.find(ProToolsImportErrors::noOpenSessionType) != std::string::npos;
    });
}

bool GRPCPTSLClient::isTransient(std::string_view message) {
    // These texts point to a call that ended, not to a lost registration. The comparison ignores
    // case, so "cancelled" in a status name matches too.
    for (std::string_view pattern : {"tooManyWaiters", "was cancelled by the client", "CANCELLED"})
        if (containsIgnoringCase(message, pattern)) return true;
    return false;
}

} // namespace norvi::protools
