// The transport operations and the session event stream of the scripting client.
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Client/PTSLReplyBody.h"
#include "NorviProToolsKit/Client/PTSLText.h"
#include "NorviProToolsKit/Envelope/PTSLLog.h"
#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"
#include "NorviProToolsKit/Messaging/Events/BodySubscribeToEvents.h"
#include "NorviProToolsKit/Models/PTSLReplyValues.h"

#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <asio/this_coro.hpp>
#include <fmt/format.h>

#include <algorithm>

namespace norvi::protools {

namespace values = PTSLReplyValues;

namespace {

// The identity the event stream registers with, when the client is not registered yet.
constexpr std::string_view eventsCompanyName = "Norvi!";
constexpr std::string_view eventsApplicationName = "Brelo 2";
// A legacy host's change is noticed at the next reading, so it can be reported about two seconds
// late. A session that opens and closes again between two readings leaves no event.
constexpr std::chrono::seconds legacyPollInterval{2};

using EventProducer = kadro::AsyncQueue<ProToolsSessionEvent>::Producer;

// A coroutine awaited directly shares the cancellation state of the chain that awaits it, so this
// helper sees a cancel aimed at the event producer although it is a coroutine of its own.
asio::awaitable<bool> producerCancelled() {
    co_return kadro::isCancelled(co_await asio::this_coro::cancellation_state);
}

} // namespace

// ---- transport ----

asio::awaitable<void> GRPCPTSLClient::togglePlayState() {
    // The frame's own reference keeps the client alive until the awaited work has ended. An Asio
    // coroutine starts when it is first awaited, so the client must still exist, owned by a
    // shared_ptr, at that moment and not just when the method is called.
    auto self = shared_from_this();
    auto work = self->send(PTSLCommand::togglePlayState, [] { return PTSLBody(); });
    co_await onMain(std::move(work));
}

asio::awaitable<PTSLTransportState> GRPCPTSLClient::transportState() {
    auto self = shared_from_this();
    auto work = self->transportStateOnMain();
    co_return co_await onMain(std::move(work));
}

// Turns the reply into a state token. The numbering depends on the host version because the same
// number can stand for different states on different hosts. "TState_Unknown" becomes an empty
// state, so callers have one value to test for "not known".
asio::awaitable<PTSLTransportState> GRPCPTSLClient::transportStateOnMain() {
    auto work = performOnMain(PTSLCommand::getTransportState, PTSLBody(), Tolerance(), true);
    const auto response = co_await std::move(work);
    const auto reply = PTSLReplyBody::parse(response.bodyJSON);
    // A 2024 host leaves out its zero, playing; a later one its zero, an unknown state.
    if (auto token =
            PTSLEnumSpellings::read(PTSLEnum::transportState, values::member(reply, "current_setting"),
                                    PTSLVocabulary::enumNumbering(hostVersion_)))
        co_return PTSLTransportState(*token == "TState_Unknown" ? "" : *token);
    // A setting that cannot be read is no failure for the caller. It gets the same empty state as
    // for an unknown one, and the log entry with the start of the body is what tells the two
    // apart.
    PTSLLog::error(fmt::format("PTSL GetTransportState: no 'current_setting' in body: {}",
                               PTSLReplyBody::excerpt(response.bodyJSON, 300)));
    co_return PTSLTransportState("");
}

// ---- session events ----

kadro::AsyncQueue<ProToolsSessionEvent> GRPCPTSLClient::sessionEventStream() {
    // The queue is returned at once, while connecting and subscribing go on in the spawned task.
    // Errors from that work therefore reach the reader through the queue's end and not through
    // this call.
    kadro::AsyncQueue<ProToolsSessionEvent> stream;
    auto events = stream.producer();
    // The task gets a weak pointer, so a task that has not started yet does not keep the client
    // alive by itself.
    auto producer = kadro::spawn(kadro::MainExecutor::get(), produceEvents(weak_from_this(), events),
                                 "PTSL session events");
    // Nothing is sent to the host when the stream stops: the client stays registered for its other users.
    events.onTermination([producer](kadro::QueueTermination) { producer.cancel(); });
    return stream;
}

// Runs one event stream from connecting to its end. Both ways out call finish, without which a
// reader would wait for further events forever. A client that is already gone ends the stream
// without an error.
asio::awaitable<void> GRPCPTSLClient::produceEvents(std::weak_ptr<GRPCPTSLClient> client,
                                                    EventProducer events) {
    // From here on the stream owns a share of the client, so the client lives at least as long as
    // this loop runs, even when its other users have let go of it.
    auto self = client.lock();
    if (!self) {
        events.finish();
        co_return;
    }
    // Stays null when the work ends normally, so the one finish call at the bottom serves both a
    // plain end and a failure.
    std::exception_ptr failure;
    try {
        // Connecting comes first because the choice below reads hostVersion_.
        auto connecting =
            self->connectOnMain(std::string(eventsCompanyName), std::string(eventsApplicationName));
        co_await std::move(connecting);
        if (PTSLVocabulary::hasEvents(self->hostVersion_)) {
            auto streaming = self->streamSubscribedEvents(events);
            co_await std::move(streaming);
        } else {
            auto polling = self->pollLegacySessionEvents(events);
            co_await std::move(polling);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    events.finish(failure);
}

// Subscribes, then forwards what the host sends. The tolerance check lets a repeated subscription
// pass, which happens when an earlier stream of this client has ended and the host still holds its
// subscription.
asio::awaitable<void> GRPCPTSLClient::streamSubscribedEvents(EventProducer events) {
    auto subscribing = performOnMain(PTSLCommand::subscribeToEvents,
                                     BodySubscribeToEvents{BodySubscribeToEvents::sessionLifecycle()},
                                     &GRPCPTSLClient::isAlreadySubscribed, true);
    co_await std::move(subscribing);
    PTSLLog::debug("PTSL [events] subscription live");
    // Both kinds of stream push this event before any session event, so a reader can handle new
    // and legacy hosts alike.
    events.push(ProToolsSessionEvent::subscribed);

    // This request goes straight to the transport and not through performOnMain, so it has to take
    // its own task number here.
    ++taskCounter_;
    auto messages = transport_->stream(
        PTSLRequest{taskCounter_, PTSLCommand::pollEvents, sessionId_, "", headerVersion_});
    // A message that decodes to nothing is skipped and the loop goes on, so one unreadable or
    // unmapped message does not end the stream.
    for (;;) {
        // Ends with nothing when the host ends the call or the producer is cancelled.
        auto next = messages.next();
        auto message = co_await std::move(next);
        if (!message) co_return;
        if (auto event = decodeSessionEvent(message->bodyJSON)) events.push(*event);
    }
}

// Derives events by comparing each session name with the one before it, where an empty optional
// means no open session. For the readings none, "A", "A", none it pushes opened at the second and
// closed at the fourth.
asio::awaitable<void> GRPCPTSLClient::pollLegacySessionEvents(EventProducer events) {
    PTSLLog::info("PTSL [events] legacy host → polling GetSessionName");
    events.push(ProToolsSessionEvent::subscribed);
    // The first reading is just the baseline: a session that is already open when the stream
    // starts gives no opened event.
    auto first = legacySessionName();
    auto last = co_await std::move(first);
    const auto clock = clock_;
    for (;;) {
        // Catches a cancel that came during the last name reading, before another sleep begins.
        if (co_await producerCancelled()) co_return;
        auto sleeping = clock->sleep(legacyPollInterval);
        co_await std::move(sleeping);
        // The clock's sleep ends early, without an error, when the producer is cancelled.
        if (co_await producerCancelled()) co_return;
        // Names are compared by canonical equivalence, so an "é" sent once as one character and
        // once as a letter with a combining accent does not count as another session.
        auto reading = legacySessionName();
        auto current = co_await std::move(reading);
        // A switch straight from one session to another reports only the opening.
        if (current && (!last || !kadro::UnicodeText::canonicallyEqual(*last, *current)))
            events.push(ProToolsSessionEvent::opened);
        else if (last && !current)
            events.push(ProToolsSessionEvent::closed);
        // Must follow the comparison, which needs the old name. It also runs when the name is now
        // missing, so reopening the same session later is reported as opened.
        last = std::move(current);
    }
}

asio::awaitable<std::optional<std::string>> GRPCPTSLClient::legacySessionName() {
    std::optional<std::string> name;
    try {
        auto reading = stringField(PTSLCommand::getSessionName, "session_name");
        name = co_await std::move(reading);
    } catch (const PTSLError& error) {
        // Having no open session is a normal answer here. Other errors go on to produceEvents and
        // end the stream with that failure.
        if (error.kind() != PTSLError::Kind::noOpenSession) throw;
    }
    co_return name;
}

std::optional<ProToolsSessionEvent> GRPCPTSLClient::decodeSessionEvent(const std::string& body) {
    kadro::Json message;
    try {
        message = PTSLReplyBody::parse(body);
    } catch (const kadro::DecodingError&) {
        return std::nullopt;
    }
    // Points into `message`, which therefore has to stay alive and unchanged until the id has been
    // read.
    const auto* event = values::member(message, "event");
    // Event ids exist since 2025.6 only, numbered from "EId_Unknown".
    const auto id = event ? PTSLEnumSpellings::read(PTSLEnum::eventId, values::member(*event, "event_id"),
                                                    PTSLEnumSpellings::Numbering::since2025_6)
                          : std::nullopt;
    if (!id) return std::nullopt;
    if (*id == "EId_SessionOpened") return ProToolsSessionEvent::opened;
    if (*id == "EId_SessionCreated") return ProToolsSessionEvent::created;
    if (*id == "EId_SessionClosed") return ProToolsSessionEvent::closed;
    PTSLLog::debug(fmt::format("PollEvents: unmapped event_id={}", *id));
    return std::nullopt;
}

// Decides whether a failed subscription can count as a success: at least one error must say
// "already subscribed", and all the others must be harmless. "Already subscribed" with a warning
// passes; "already subscribed" with some other fatal error does not.
bool GRPCPTSLClient::isAlreadySubscribed(const std::vector<PTSLCommandError>& errors) {
    const auto says = [](const PTSLCommandError& e, std::string_view phrase) {
        return containsIgnoringCase(e.commandErrorMessage.value_or(""), phrase);
    };
    // This test also rejects an empty list, for which the all_of below would be true. The phrase
    // about no events being subscribed is not enough alone, since it does not say that an earlier
    // subscription exists.
    if (std::none_of(errors.begin(), errors.end(),
                     [&](const auto& e) { return says(e, "already subscribed"); }))
        return false;
    return std::all_of(errors.begin(), errors.end(), [&](const PTSLCommandError& e) {
        const bool nonFatal = e.isWarning.value_or(false) ||
                              e.commandErrorType.value_or("").find("PT_Info") != std::string::npos;
        return nonFatal || says(e, "already subscribed") || says(e, "no events were successfully subscribed");
    });
}

} // namespace norvi::protools
