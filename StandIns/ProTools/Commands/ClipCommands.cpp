// The timeline selection, clips, memory locations, cut and paste, and the transport.
#include "StandIns/ProTools/Commands/ReplyPage.h"
#include "StandIns/ProTools/Commands/RequestBody.h"
#include "StandIns/ProTools/Commands/StandInCommands.h"
#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/Session/StandInRefusal.h"
#include "StandIns/ProTools/Session/TimelinePosition.h"

#include <algorithm>

namespace standin {

namespace {

using Unit = TimelinePosition::Unit;

// The location type a request names; none when it leaves it unknown (or its host has no such field).
std::optional<std::string> namedLocationType(const RequestBody& body) {
    auto named = body.optionalText("location_type");
    if (named == "TLType_Unknown") return std::nullopt;
    return named;
}

// The unit of a set selection: the one named, else what the in time looks like.
Unit unitOfSelection(const RequestBody& body, const std::string& inTime) {
    if (auto named = namedLocationType(body)) return TimelinePosition::requireUnit(*named);
    return inTime.find(':') == std::string::npos ? Unit::samples : Unit::timeCode;
}

Answer getSelection(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    const auto& session = host.sessionsUnderLock().require();
    // A time scale left unknown as well reads as time code.
    auto scale = namedLocationType(body).value_or(body.text("time_scale"));
    if (scale == "TOOptions_Unknown") scale = "TimeCode";
    const auto unit = TimelinePosition::requireUnit(scale);
    const auto text = [&](std::int64_t samples) { return TimelinePosition::format(samples, unit, session); };
    return host.completed(request, {{"in_time", text(session.selectionIn)},
                                    {"out_time", text(session.selectionOut)},
                                    {"play_start_marker_time", text(session.playStartMarker)},
                                    {"pre_roll_start_time", text(session.preRollStart)},
                                    {"post_roll_stop_time", text(session.postRollStop)},
                                    {"pre_roll_enabled", session.preRollEnabled},
                                    {"post_roll_enabled", session.postRollEnabled}});
}

Answer setSelection(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    auto& store = host.sessionsUnderLock();
    auto& session = store.require();
    const auto inText = body.text("in_time");
    const auto unit = unitOfSelection(body, inText);
    const auto read = [&](const std::string& text) { return TimelinePosition::parse(text, unit, session); };
    const auto in = read(inText);
    const auto out = read(body.text("out_time"));
    // A play-start marker left out stays at the selection's start.
    const auto marker = body.has("play_start_marker_time") ? read(body.text("play_start_marker_time")) : in;
    if (out < in) throw StandInRefusal::invalid("The selection ends before it starts");
    // Pre- and post-roll are optional; when given, their times and switches are read like the rest.
    const auto preRoll = body.optionalText("pre_roll_start_time");
    const auto postRoll = body.optionalText("post_roll_stop_time");
    // A switch left at none (or unknown) keeps its state.
    const auto switchOf = [&](const char* key, bool current) {
        const auto token = body.text(key);
        if (token == "TB_True" || token == "TB_False") return token == "TB_True";
        if (token == "TB_None" || token == "TBool_Unknown") return current;
        throw StandInRefusal::invalid(std::string("\"") + key + "\" must be true, false or none");
    };
    const bool preRollEnabled = switchOf("pre_roll_enabled", session.preRollEnabled);
    const bool postRollEnabled = switchOf("post_roll_enabled", session.postRollEnabled);
    if (preRoll) session.preRollStart = read(*preRoll);
    if (postRoll) session.postRollStop = read(*postRoll);
    session.preRollEnabled = preRollEnabled;
    session.postRollEnabled = postRollEnabled;
    session.setTimelineSelection(in, out, store.ui.linkTimelineAndEdit);
    session.playStartMarker = marker;
    return host.completed(request, nlohmann::json::object());
}

nlohmann::json samplesPoint(std::int64_t position) {
    return {{"position", position}, {"time_type", "BTType_Samples"}};
}

Answer clipList(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    const auto& session = host.sessionsUnderLock().require();
    auto all = nlohmann::json::array();
    const auto wire = [&](std::int64_t samples) {
        return samplesPoint(TimelinePosition::wireSamples(samples, session));
    };
    // A clip of several channels is one entry, its first channel's.
    const auto laterChannel = [&](const StandInClip& c) {
        return std::any_of(session.clips.begin(), session.clips.end(), [&](const StandInClip& o) {
            return !c.clipId.empty() && o.clipId == c.clipId && o.track == c.track && o.start == c.start &&
                   o.channel < c.channel;
        });
    };
    for (const auto& c : session.clips) {
        if (laterChannel(c)) continue;
        nlohmann::json row{{"file_id", c.fileId},
                           {"clip_full_name", c.name},
                           {"clip_root_name", c.name},
                           {"start_point", wire(c.start)},
                           {"end_point", wire(c.end())},
                           {"src_start_point", samplesPoint(c.sourceStart)},
                           {"src_end_point", samplesPoint(c.sourceEnd)}};
        if (!c.clipId.empty()) row["clip_id"] = c.clipId;
        all.push_back(std::move(row));
    }
    nlohmann::json reply;
    writePage(reply, "clips", all, body.page(), host.profileUnderLock().maxPageSize);
    return host.completed(request, reply);
}

Answer memoryLocations(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    const auto& profile = host.profileUnderLock();
    const auto& session = host.sessionsUnderLock().require();
    auto all = nlohmann::json::array();
    for (const auto& m : session.memoryLocations)
        all.push_back(
            {{"number", m.number},
             {"name", m.name},
             {"start_time", TimelinePosition::format(m.start, Unit::samples, session)},
             {"end_time", TimelinePosition::format(m.end, Unit::samples, session)},
             {"time_properties", m.isMarker ? "TP_Marker" : "TP_Selection"},
             {"location", m.trackName.empty() ? "MLC_MainRuler" : "MLC_Track"},
             {"comments", m.comment},
             {"track_name", m.trackName},
             {"color_index", m.colorIndex}});
    nlohmann::json reply;
    writePage(reply, "memory_locations", all, body.page(), profile.maxPageSize);
    return host.completed(request, reply);
}

// A command that changes the open session and answers an empty body.
StandInHost::CommandHandler edit(void (*change)(StandInSession&, const RequestBody&)) {
    return [change](StandInHost& host, const ptsl::Request& request) {
        const RequestBody body(host, request);
        change(host.sessionsUnderLock().require(), body);
        return host.completed(request, nlohmann::json::object());
    };
}

// A paste whose widths do not fit can bring up the automation-mismatch dialog before it fails.
Answer paste(StandInHost& host, const ptsl::Request& request) {
    auto& store = host.sessionsUnderLock();
    const auto outcome = store.require().paste();
    if (outcome.asksAboutAutomation)
        store.ui.raise({StandInUserInterface::Dialog::Kind::automationMismatch,
                        "The automation of the pasted material does not match the destination.",
                        {}});
    if (!outcome.pasted) throw StandInRefusal("PT_InvalidParameter", outcome.refusal);
    return host.completed(request, nlohmann::json::object());
}

Answer transportState(StandInHost& host, const ptsl::Request& request) {
    const auto& session = host.sessionsUnderLock().require();
    return host.completed(request,
                          {{"current_setting", session.playing ? "TS_TransportPlaying" : "TS_TransportStopped"},
                           {"possible_settings", {"TS_TransportPlaying", "TS_TransportStopped"}}});
}

} // namespace

void installClipCommands(StandInHost& host) {
    host.handle(ptsl::CId_GetTimelineSelection, getSelection);
    host.handle(ptsl::CId_SetTimelineSelection, setSelection);
    host.handle(ptsl::CId_GetClipList, clipList);
    host.handle(ptsl::CId_GetMemoryLocations, memoryLocations);
    host.handle(ptsl::CId_SelectAllClipsOnTrack, [](StandInHost& host, const ptsl::Request& request) {
        const RequestBody body(host, request);
        auto& store = host.sessionsUnderLock();
        auto& session = store.require();
        const auto name = body.text("track_name");
        session.selectAllClipsOnTrack(name, store.ui.linkTimelineAndEdit);
        const auto* track = session.track(name);
        return host.completed(request, {{"track_name", name}, {"track_id", track ? track->id : ""}});
    });
    host.handle(ptsl::CId_Cut, edit([](StandInSession& s, const RequestBody&) { s.cut(); }));
    host.handle(ptsl::CId_Paste, paste);
    host.handle(ptsl::CId_RenameTargetClip, edit([](StandInSession& s, const RequestBody& b) {
                    b.flag("rename_file");
                    s.renameClip(b.text("clip_name"), b.text("new_name"));
                }));
    host.handle(ptsl::CId_TogglePlayState,
                edit([](StandInSession& s, const RequestBody&) { s.playing = !s.playing; }));
    host.handle(ptsl::CId_GetTransportState, transportState);
}

} // namespace standin
