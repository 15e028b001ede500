#include "StandIns/ProTools/Host/StandInHost.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"
#include "StandIns/ProTools/Wire/ProtoJsonReader.h"
#include "StandIns/ProTools/Wire/ProtoJsonWriter.h"

#include <nlohmann/json.hpp>

namespace standin {

namespace {

// The scripting version number a host of this service version reports: the year from 2025, before
// that the service's own numbering.
std::int32_t reportedVersion(const ServiceVersion& v) {
    if (v.year >= 2025) return v.year;
    if (v.year < 2024) return 1;
    return v.minor >= 10 ? 5 : v.minor >= 6 ? 4 : v.minor >= 3 ? 3 : 1;
}

HeaderVersion headerVersionOf(const ptsl::RequestHeader& header) {
    return {header.version(), header.version_minor(), header.version_revision()};
}

// A JSON object of `size` bytes or a little more: {"filler":"xxx..."}.
std::string paddedBody(std::size_t size) {
    const std::string head = "{\"filler\":\"", tail = "\"}";
    const std::size_t fill = size > head.size() + tail.size() ? size - head.size() - tail.size() : 0;
    return head + std::string(fill, 'x') + tail;
}

} // namespace

StandInHost::StandInHost() {
    handlers_[ptsl::CId_GetPTSLVersion] = [](StandInHost& host, const ptsl::Request& request) {
        return host.ptslVersion(request);
    };
}

void StandInHost::handle(ptsl::CommandId command, CommandHandler handler) {
    std::lock_guard lock(mutex_);
    if (!handler) {
        handlers_.erase(command);
        return;
    }
    handlers_[command] = std::move(handler);
}

Answer StandInHost::refusal(const ptsl::Request& request, const std::string& type,
                            const std::string& message) const {
    // A type the generation lacks (a gesture's refusal reaching a command, say) goes as an unknown error.
    const auto* known = wire::WireSchema::enumeration("CommandErrorType").byCanonical(type);
    const auto sent = known && known->printed(profile_.generation()) ? type : std::string("PT_UnknownError");
    return reply(request, ptsl::TStatus_Failed, "",
                 errorText(nlohmann::json::array(
                     {{{"command_error_type", sent}, {"command_error_message", message}, {"is_warning", false}}})));
}

void StandInHost::setProfile(HostProfile profile) {
    std::lock_guard lock(mutex_);
    profile_ = std::move(profile);
}

HostProfile StandInHost::profile() const {
    std::lock_guard lock(mutex_);
    return profile_;
}

void StandInHost::forgetConnections() {
    std::lock_guard lock(mutex_);
    connections_.forgetAll();
    events_.forgetAll();
}

std::size_t StandInHost::connectionCount() const {
    std::lock_guard lock(mutex_);
    return connections_.count();
}

void StandInHost::script(ptsl::CommandId command, ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    scripts_[command].push_back(std::move(reply));
}

void StandInHost::setImportHold(std::function<std::function<bool()>()> hold) {
    std::lock_guard lock(mutex_);
    importHold_ = std::move(hold);
}

void StandInHost::scriptStream(ptsl::CommandId command, StreamScript stream) {
    std::lock_guard lock(mutex_);
    streamScripts_[command].push_back(std::move(stream));
}

void StandInHost::stage(ptsl::CommandId command, StagedFault fault, std::uint64_t nth) {
    std::lock_guard lock(mutex_);
    faults_.stage(command, std::move(fault), nth);
}

namespace {

bool isCompleted(const Answer& answer) {
    return !answer.failure && answer.response.header().status() == ptsl::TStatus_Completed;
}

bool isCompleted(const StreamAnswer& stream) {
    return !stream.answers.empty() && isCompleted(stream.answers.back());
}

// The staged failure in place of a completed answer; an answer that failed on its own stays.
Answer failedAs(Answer answer, Answer failure) {
    return isCompleted(answer) ? failure : answer;
}

StreamAnswer failedAs(StreamAnswer stream, Answer failure) {
    if (isCompleted(stream)) stream.answers.back() = std::move(failure);
    return stream;
}

// The failure as the one answer of a unary or a streaming call.
Answer onlyAnswer(Answer failure, const Answer*) {
    return failure;
}

StreamAnswer onlyAnswer(Answer failure, const StreamAnswer*) {
    return StreamAnswer{{std::move(failure)}};
}

} // namespace

template <class Act>
auto StandInHost::underFault(const ptsl::Request& request, Act act) -> decltype(act(request)) {
    using Result = decltype(act(request));
    currentFault_ = faults_.take(request.header().command());
    if (!currentFault_) return act(request);
    struct Clear {
        std::optional<StagedFault>& fault;
        ~Clear() { fault.reset(); }
    } clear{currentFault_};
    const auto plan = FaultStage::plan(*currentFault_, request);
    const auto failure = refusal(request, currentFault_->type, currentFault_->message);
    if (!plan.actOn) return onlyAnswer(failure, static_cast<const Result*>(nullptr));
    auto result = act(*plan.actOn);
    return plan.fails ? failedAs(std::move(result), failure) : result;
}

std::size_t StandInHost::receive(const ptsl::Request& request, bool streaming, const std::string& peer) {
    const auto& header = request.header();
    ReceivedRequest entry{streaming,
                          header.task_id(),
                          header.command(),
                          header.version(),
                          header.version_minor(),
                          header.version_revision(),
                          header.session_id(),
                          request.request_body_json(),
                          peer,
                          false,
                          std::chrono::steady_clock::now()};
    std::lock_guard lock(mutex_);
    log_.push_back(std::move(entry));
    changed_.notify_all();
    return log_.size() - 1;
}

Answer StandInHost::answer(const ptsl::Request& request) {
    std::unique_lock lock(mutex_);
    auto& queue = scripts_[request.header().command()];
    if (!queue.empty()) {
        auto reply = std::move(queue.front());
        queue.pop_front();
        if (reply.hostAnswers) {
            auto own = ownAnswer(request);
            own.delay += reply.delay;
            if (reply.holdUntil) own.holdUntil = reply.holdUntil;
            return own;
        }
        lock.unlock();
        return scripted(request, reply);
    }
    return ownAnswer(request);
}

std::optional<StreamScript> StandInHost::takeStreamScript(ptsl::CommandId command) {
    std::lock_guard lock(mutex_);
    auto& queue = streamScripts_[command];
    if (queue.empty()) return std::nullopt;
    auto stream = std::move(queue.front());
    queue.pop_front();
    return stream;
}

Answer StandInHost::scripted(const ptsl::Request& request, const ScriptedReply& reply) const {
    Answer answer;
    answer.delay = reply.delay;
    answer.holdUntil = reply.holdUntil;
    if (reply.failure) {
        answer.failure = reply.failure;
        return answer;
    }
    if (reply.withHeader) {
        std::lock_guard lock(mutex_);
        *answer.response.mutable_header() = headerFor(request, reply.status);
        answer.response.mutable_header()->set_progress(reply.progress);
    }
    answer.response.set_response_body_json(reply.padBodyTo ? paddedBody(reply.padBodyTo) : reply.body);
    answer.response.set_response_error_json(reply.errorJSON);
    return answer;
}

std::optional<Answer> StandInHost::admission(const ptsl::Request& request) const {
    const auto& header = request.header();
    const auto version = headerVersionOf(header);
    if (profile_.refusedHeaderVersions.count(version))
        return refusal(request, "SDK_VersionMismatch",
                       "Request header version " + std::to_string(version.major) + "." +
                           std::to_string(version.minor) + "." + std::to_string(version.revision) +
                           " is not supported");
    // Registering, and asking whether the host is ready, need no connection.
    if (header.command() == ptsl::CId_RegisterConnection || header.command() == ptsl::CId_HostReadyCheck)
        return std::nullopt;
    if (!connections_.knows(header.session_id())) return unregistered(request);
    return versionGate(request);
}

void StandInHost::handleStreaming(ptsl::CommandId command, StreamHandler handler) {
    std::lock_guard lock(mutex_);
    streamHandlers_[command] = std::move(handler);
}

std::optional<StreamAnswer> StandInHost::streamAnswer(const ptsl::Request& request) {
    std::lock_guard lock(mutex_);
    const auto command = request.header().command();
    const auto handler = streamHandlers_.find(command);
    if (handler == streamHandlers_.end() || !scripts_[command].empty()) return std::nullopt;
    if (auto refused = admission(request)) return StreamAnswer{{*refused}};
    return underFault(request, [&](const ptsl::Request& acted) {
        try {
            auto answers = handler->second(*this, acted);
            publishSessionEvents();
            return answers;
        } catch (const StandInRefusal& refused) {
            return StreamAnswer{{refusal(acted, refused.type(), refused.what())}};
        }
    });
}

// Under the lock.
Answer StandInHost::ownAnswer(const ptsl::Request& request) {
    const auto& header = request.header();
    if (auto refused = admission(request)) return *refused;
    if (header.command() == ptsl::CId_RegisterConnection) return registerConnection(request);
    if (auto handler = handlers_.find(header.command()); handler != handlers_.end())
        return underFault(request,
                          [&](const ptsl::Request& acted) { return handled(handler->second, acted); });
    return refusal(request, "PT_UnsupportedCommand",
                   "The stand-in does not implement command " + std::to_string(header.command()) + " yet");
}

// Under the lock. No error type names an unknown connection id: hosts from 2025.6 answer the nearest,
// a session id they cannot read; older ones an unknown error.
Answer StandInHost::unregistered(const ptsl::Request& request) const {
    const bool newer = profile_.generation() != wire::Generation::v2024_10;
    return refusal(request, newer ? "SDK_SessionIdParseError" : "PT_UnknownError",
                   "This connection is not registered: call RegisterConnection first");
}

// Under the lock: a command without a request body takes an empty one (or `{}`).
void StandInHost::readBodyless(const ptsl::Request& request) const {
    const auto* command = wire::WireSchema::command(request.header().command());
    if (command && !command->request)
        wire::ProtoJsonReader::readNone(request.request_body_json(), profile_.dialect());
}

Answer StandInHost::handled(const CommandHandler& handler, const ptsl::Request& request) {
    try {
        readBodyless(request);
        auto answer = handler(*this, request);
        publishSessionEvents();
        return answer;
    } catch (const StandInRefusal& refused) {
        return refusal(request, refused.type(), refused.what());
    }
}

Answer StandInHost::registerConnection(const ptsl::Request& request) {
    nlohmann::json body;
    try {
        body = wire::ProtoJsonReader::read(request.request_body_json(),
                                           wire::WireSchema::message("RegisterConnectionRequestBody"),
                                           profile_.dialect());
    } catch (const StandInRefusal& refused) {
        return refusal(request, refused.type(), refused.what());
    }
    const auto company = body["company_name"].get<std::string>();
    const auto application = body["application_name"].get<std::string>();
    if (company.empty() || application.empty())
        return refusal(request, "PT_InvalidParameter",
                       "RegisterConnection needs company_name and application_name");
    return completed(request, {{"session_id", connections_.add(company, application)}});
}

Answer StandInHost::ptslVersion(const ptsl::Request& request) const {
    if (!profile_.serviceVersion)
        return refusal(request, "PT_UnsupportedCommand", "GetPTSLVersion is not supported");
    const auto& v = *profile_.serviceVersion;
    // A 2024 host's reply has the version only; the writer leaves out what its generation lacks.
    return completed(request, {{"version", reportedVersion(v)},
                               {"version_minor", v.minor},
                               {"version_revision", v.revision}});
}

ptsl::ResponseHeader StandInHost::headerFor(const ptsl::Request& request, int status) const {
    ptsl::ResponseHeader header;
    header.set_task_id(request.header().task_id());
    header.set_command(request.header().command());
    header.set_status(static_cast<ptsl::TaskStatus>(status));
    header.set_progress(status == ptsl::TStatus_Completed ? 100 : 0);
    // Hosts before 2025.6 have no version fields in the reply header.
    if (profile_.serviceVersion && profile_.versionInReplyHeader &&
        profile_.generation() != wire::Generation::v2024_10) {
        header.set_version(profile_.serviceVersion->year);
        header.set_version_minor(profile_.serviceVersion->minor);
        header.set_version_revision(profile_.serviceVersion->revision);
    }
    return header;
}

Answer StandInHost::reply(const ptsl::Request& request, int status, std::string body,
                          std::string errorJSON) const {
    Answer answer;
    *answer.response.mutable_header() = headerFor(request, status);
    answer.response.set_response_body_json(std::move(body));
    answer.response.set_response_error_json(std::move(errorJSON));
    return answer;
}

Answer StandInHost::completed(const ptsl::Request& request, const nlohmann::json& body) const {
    return reply(request, ptsl::TStatus_Completed, replyBody(request, body), "");
}

std::string StandInHost::errorText(const nlohmann::json& entries) const {
    return wire::ProtoJsonWriter::write({{"errors", entries}}, wire::WireSchema::message("ResponseError"),
                                        profile_.dialect());
}

std::string StandInHost::replyBody(const ptsl::Request& request, const nlohmann::json& body) const {
    const auto* command = wire::WireSchema::command(request.header().command());
    if (!command || !command->response) {
        if (!body.empty()) throw std::logic_error("stand-in reply: a body for a command that answers none");
        return "";
    }
    return wire::ProtoJsonWriter::write(body, wire::WireSchema::message(command->response), profile_.dialect());
}

std::optional<ServiceVersion> StandInHost::introducedIn(int command) {
    switch (command) {
    case ptsl::CId_SpotClipsByID:
    case ptsl::CId_GetClipList:
    case ptsl::CId_SubscribeToEvents:
    case ptsl::CId_PollEvents:
        return ServiceVersion{2025, 6, 0};
    case ptsl::CId_DeleteTracks:
    case ptsl::CId_GetColorPalette:
    case ptsl::CId_SetTrackColor:
        return ServiceVersion{2025, 10, 0};
    default:
        return std::nullopt;
    }
}

// Under the lock.
std::optional<Answer> StandInHost::versionGate(const ptsl::Request& request) const {
    // The generation's schema knows the command (a version no schema has knows the newest commands).
    const auto* known = wire::WireSchema::command(request.header().command());
    const auto since = introducedIn(request.header().command());
    const bool byVersion = !since || (profile_.serviceVersion && *profile_.serviceVersion >= *since);
    if (byVersion && (!known || wire::holds(known->generations, profile_.generation()))) return std::nullopt;
    return refusal(request, "PT_UnsupportedCommand",
                   "Command " + std::to_string(request.header().command()) +
                       " is not supported by this version");
}

void StandInHost::setEventObserver(std::function<void(const std::string&, const std::string&)> observer) {
    std::lock_guard lock(mutex_);
    eventObserver_ = std::move(observer);
}

void StandInHost::publishSessionEvents() {
    for (const auto& event : sessions_.takeEvents()) {
        if (eventObserver_) eventObserver_(event.id, event.dataJSON);
        events_.publish(event.id, event.dataJSON);
    }
    changed_.notify_all();
}

StandInHost::EventFeed StandInHost::openEventFeed(const ptsl::Request& request) {
    std::lock_guard lock(mutex_);
    const auto& header = request.header();
    if (profile_.refusedHeaderVersions.count(headerVersionOf(header)))
        return {std::nullopt,
                refusal(request, "SDK_VersionMismatch", "Request header version is not supported")};
    if (!connections_.knows(header.session_id())) return {std::nullopt, unregistered(request)};
    if (auto refused = versionGate(request)) return {std::nullopt, *refused};
    return {events_.openFeed(header.session_id()), {}};
}

std::vector<ptsl::Response> StandInHost::awaitEvents(const ptsl::Request& request, std::uint64_t feed,
                                                     std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, wait, [&] { return events_.hasWaiting(feed); });
    std::vector<ptsl::Response> out;
    for (auto& body : events_.take(feed)) {
        ptsl::Response message;
        *message.mutable_header() = headerFor(request, ptsl::TStatus_InProgress);
        message.set_response_body_json(replyBody(request, nlohmann::json::parse(body)));
        out.push_back(std::move(message));
    }
    return out;
}

void StandInHost::closeEventFeed(std::uint64_t feed) {
    std::lock_guard lock(mutex_);
    events_.closeFeed(feed);
}

std::size_t StandInHost::openEventFeeds() const {
    std::lock_guard lock(mutex_);
    return events_.openFeeds();
}

void StandInHost::markCancelled(std::size_t index) {
    std::lock_guard lock(mutex_);
    log_.at(index).cancelled = true;
    changed_.notify_all();
}

void StandInHost::noteReply(std::size_t index, const ptsl::Response& response) {
    std::lock_guard lock(mutex_);
    log_.at(index).replies.push_back({response.has_header(), response.header().status(),
                                      response.response_body_json(), response.response_error_json()});
}

std::vector<ReceivedRequest> StandInHost::requests() const {
    std::lock_guard lock(mutex_);
    return log_;
}

bool StandInHost::waitForCancelledCall(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        for (const auto& r : log_)
            if (r.cancelled) return true;
        return false;
    });
}

} // namespace standin
