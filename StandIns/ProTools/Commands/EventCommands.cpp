// Subscribing to session events; the events themselves travel on PollEvents calls.
#include "StandIns/ProTools/Commands/RequestBody.h"
#include "StandIns/ProTools/Commands/StandInCommands.h"
#include "StandIns/ProTools/Host/StandInHost.h"

namespace standin {

namespace {

nlohmann::json subscriptionEntry(const std::string& message, bool isWarning) {
    return {{"command_error_type", "PT_InvalidParameter"},
            {"command_error_message", message},
            {"is_warning", isWarning}};
}

// Events already subscribed to or unknown are warnings while another one was added; when none was,
// the command fails.
Answer subscribe(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    std::vector<std::string> ids;
    const auto& events = body.json()["events"];
    if (events.empty()) throw StandInRefusal::invalid("\"events\" must list events");
    for (const auto& e : events)
        ids.push_back(RequestBody(e).text("event_id"));
    const auto outcome = host.eventsUnderLock().subscribe(request.header().session_id(), ids);
    const bool anyAdded = !outcome.added.empty();
    auto entries = nlohmann::json::array();
    for (const auto& id : outcome.alreadySubscribed)
        entries.push_back(subscriptionEntry("Event " + id + " is already subscribed", anyAdded));
    for (const auto& id : outcome.unknown)
        entries.push_back(subscriptionEntry("Unknown event " + id, anyAdded));
    if (!anyAdded) entries.push_back(subscriptionEntry("No events were successfully subscribed", false));
    const auto errorJSON = entries.empty() ? std::string() : host.errorText(entries);
    return host.reply(request, anyAdded ? ptsl::TStatus_Completed : ptsl::TStatus_Failed, "", errorJSON);
}

} // namespace

void installEventCommands(StandInHost& host) {
    host.handle(ptsl::CId_SubscribeToEvents, subscribe);
}

} // namespace standin
