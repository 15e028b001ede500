#include "StandIns/ProTools/Host/StandInHost.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"

#include <nlohmann/json.hpp>

namespace standin {

namespace {

constexpr int kInProgress = 2;
constexpr int kCompleted = 3;
constexpr int kFailed = 4;

std::string errorList(const std::string& type, const std::string& message) {
    nlohmann::json entry = {
        {"command_error_type", type}, {"command_error_message", message}, {"is_warning", false}};
    return nlohmann::json{{"errors", nlohmann::json::array({entry})}}.dump();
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
    handlers_[command] = std::move(handler);
}

Answer StandInHost::refusal(const ptsl::Request& request, const std::string& type,
                            const std::string& message) const {
    return reply(request, kFailed, "", errorList(type, message));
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
    return !answer.failure && answer.response.header().status() == kCompleted;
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
    if (header.command() == ptsl::CId_RegisterConnection) return std::nullopt;
    if (!connections_.knows(header.session_id()))
        return refusal(request, "PT_UnknownError",
                       "This connection is not registered: call RegisterConnection first");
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

Answer StandInHost::handled(const CommandHandler& handler, const ptsl::Request& request) {
    try {
        auto answer = handler(*this, request);
        publishSessionEvents();
        return answer;
    } catch (const StandInRefusal& refused) {
        return refusal(request, refused.type(), refused.what());
    }
}

Answer StandInHost::registerConnection(const ptsl::Request& request) {
    const auto body = nlohmann::json::parse(request.request_body_json(), nullptr, false);
    const auto text = [&](const char* key) -> const nlohmann::json* {
        if (!body.is_object() || !body.contains(key) || !body[key].is_string()) return nullptr;
        return &body[key];
    };
    const auto* company = text("company_name");
    const auto* application = text("application_name");
    if (!company || !application)
        return refusal(request, "PT_InvalidParameter",
                       "RegisterConnection needs company_name and application_name");
    const auto id = connections_.add(company->get<std::string>(), application->get<std::string>());
    return reply(request, kCompleted, nlohmann::json{{"session_id", id}}.dump(), "");
}

Answer StandInHost::ptslVersion(const ptsl::Request& request) const {
    if (!profile_.serviceVersion)
        return refusal(request, "PT_UnsupportedCommand", "GetPTSLVersion is not supported");
    const auto& v = *profile_.serviceVersion;
    return reply(
        request, kCompleted,
        nlohmann::json{{"version", v.year}, {"version_minor", v.minor}, {"version_revision", v.revision}}
            .dump(),
        "");
}

ptsl::ResponseHeader StandInHost::headerFor(const ptsl::Request& request, int status) const {
    ptsl::ResponseHeader header;
    header.set_task_id(request.header().task_id());
    header.set_command(request.header().command());
    header.set_status(static_cast<ptsl::TaskStatus>(status));
    header.set_progress(status == kCompleted ? 100 : 0);
    if (profile_.serviceVersion && profile_.versionInReplyHeader) {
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
    return reply(request, kCompleted, body.dump(), "");
}

std::optional<ServiceVersion> StandInHost::introducedIn(int command) {
    switch (command) {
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
    const auto since = introducedIn(request.header().command());
    if (!since || (profile_.serviceVersion && *profile_.serviceVersion >= *since)) return std::nullopt;
    return refusal(request, "PT_UnknownCommand",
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
    if (!connections_.knows(header.session_id()))
        return {std::nullopt, refusal(request, "PT_UnknownError",
                                      "This connection is not registered: call RegisterConnection first")};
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
        *message.mutable_header() = headerFor(request, kInProgress);
        message.set_response_body_json(std::move(body));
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
