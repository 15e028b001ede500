// Subscribing to session events; the events themselves travel on PollEvents calls.
#include "StandIns/ProTools/Commands/RequestBody.h"
#include "StandIns/ProTools/Commands/StandInCommands.h"
#include "StandIns/ProTools/Host/StandInHost.h"

namespace standin {

namespace {

constexpr int completedStatus = 3;
constexpr int failedStatus = 4;

nlohmann::json subscriptionEntry(const std::string& message, bool isWarning) {
    return {{"command_error_type", "PT_InvalidParameter"},
            {"command_error_message", message},
            {"is_warning", isWarning}};
}

// Events already subscribed to or unknown are warnings while another one was added; when none was,
// the command fails.
Answer subscribe(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(request);
    std::vector<std::string> ids;
    const auto& events = body.json().value("events", nlohmann::json::array());
    if (!events.is_array() || events.empty()) throw StandInRefusal::invalid("\"events\" must list events");
    for (const auto& e : events) {
        if (!e.is_object() || !e.contains("event_id") || !e["event_id"].is_string())
            throw StandInRefusal::invalid("Every entry of \"events\" needs an event_id");
        ids.push_back(e["event_id"].get<std::string>());
    }
    const auto outcome = host.eventsUnderLock().subscribe(request.header().session_id(), ids);
    const bool anyAdded = !outcome.added.empty();
    auto entries = nlohmann::json::array();
    for (const auto& id : outcome.alreadySubscribed)
        entries.push_back(subscriptionEntry("Event " + id + " is already subscribed", anyAdded));
    for (const auto& id : outcome.unknown)
        entries.push_back(subscriptionEntry("Unknown event " + id, anyAdded));
    if (!anyAdded) entries.push_back(subscriptionEntry("No events were successfully subscribed", false));
    const auto errorJSON = entries.empty() ? std::string() : nlohmann::json{{"errors", entries}}.dump();
    return host.reply(request, anyAdded ? completedStatus : failedStatus, "{}", errorJSON);
}

} // namespace

void installEventCommands(StandInHost& host) {
    host.handle(ptsl::CId_SubscribeToEvents, subscribe);
}

} // namespace standin
