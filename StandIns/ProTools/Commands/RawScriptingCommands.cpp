// Host readiness, the time-code rate, spotting clips by id and creating memory locations.
#include "StandIns/ProTools/Commands/RequestBody.h"
#include "StandIns/ProTools/Commands/StandInCommands.h"
#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/Session/StandInRefusal.h"
#include "StandIns/ProTools/Session/TimelinePosition.h"

#include <algorithm>

namespace standin {

namespace {

Answer hostReady(StandInHost& host, const ptsl::Request& request) {
    return host.completed(request, {{"is_host_ready", host.profileUnderLock().hostReady}});
}

Answer timecodeRate(StandInHost& host, const ptsl::Request& request) {
    const auto& session = host.sessionsUnderLock().require();
    return host.completed(request, {{"current_setting", session.timecodeRate.token()}});
}

// A position given as time-code text ("01:00:00:00") or as a sample count.
std::int64_t positionOf(const std::string& text, TimelinePosition::Unit unit, const StandInSession& session) {
    return TimelinePosition::parse(text, unit, session);
}

// Each clip goes onto the track, the first at the location and the others right after it.
Answer spotClips(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    auto& session = host.sessionsUnderLock().require();
    const auto ids = body.texts("src_clips");
    const auto trackName = body.text("dst_track_name");
    const RequestBody destination(body.object("dst_location_data"));
    const auto spotBy = destination.text("location_type");
    if (spotBy != "Start" && spotBy != "SLType_Unknown")
        throw StandInRefusal::invalid("The stand-in spots clips by their start only");
    const RequestBody location(destination.object("location"));
    auto at = positionOf(location.text("location"), TimelinePosition::requireUnit(location.text("time_type")),
                         session);
    const auto* track = session.track(trackName);
    if (!track || track->kind != StandInTrack::Kind::audio)
        throw StandInRefusal("PT_NoTrackFound", "\"" + trackName + "\" is not an audio track");
    if (ids.empty()) throw StandInRefusal::invalid("\"src_clips\" names no clip");
    // Every channel of a clip goes; its fades stay behind.
    std::vector<StandInClip> placed;
    for (const auto& id : ids) {
        const auto first = std::find_if(session.clips.begin(), session.clips.end(),
                                        [&](const StandInClip& c) { return c.clipId == id; });
        if (id.empty() || first == session.clips.end())
            throw StandInRefusal("PT_NoClipsFound", "No clip has the id " + id);
        // The channels of its first instance.
        std::vector<StandInClip> channels;
        for (const auto& c : session.clips)
            if (c.clipId == id && c.track == first->track && c.start == first->start) channels.push_back(c);
        std::int64_t end = at;
        for (auto& clip : channels) {
            if (clip.channel > track->channels())
                throw StandInRefusal::invalid("Clip " + id + " has more channels than \"" + trackName + "\"");
            clip.track = trackName;
            clip.start = at;
            end = std::max(end, clip.end());
            placed.push_back(std::move(clip));
        }
        at = end;
    }
    session.clips.insert(session.clips.end(), placed.begin(), placed.end());
    return host.completed(request, nlohmann::json::object());
}

Answer createMemoryLocation(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    auto& session = host.sessionsUnderLock().require();
    StandInMemoryLocation m;
    m.name = body.text("name");
    const auto startText = body.text("start_time");
    const auto unit = startText.find(':') == std::string::npos ? TimelinePosition::Unit::samples
                                                               : TimelinePosition::Unit::timeCode;
    m.start = m.end = positionOf(startText, unit, session);
    // Left unknown, a memory location is a marker on the main ruler.
    const auto properties = body.text("time_properties");
    if (properties != "TP_Marker" && properties != "TP_Selection" && properties != "TProperties_Unknown")
        throw StandInRefusal::invalid("\"time_properties\" must be a marker or a selection");
    m.isMarker = properties != "TP_Selection";
    if (!m.isMarker && body.has("end_time")) m.end = positionOf(body.text("end_time"), unit, session);
    const auto where = body.text("location");
    if (where == "MLC_Track") {
        m.trackName = body.text("track_name");
        if (!session.track(m.trackName)) throw StandInRefusal("PT_NoTrackFound", "No track " + m.trackName);
    } else if (where != "MLC_MainRuler" && where != "MLC_Unknown") {
        throw StandInRefusal::invalid("The stand-in puts markers on the main ruler or a track, not " + where);
    }
    m.comment = body.text("comments");
    m.colorIndex = body.integer("color_index");
    std::int64_t last = 0;
    for (const auto& existing : session.memoryLocations)
        last = std::max(last, existing.number);
    m.number = last + 1;
    session.memoryLocations.push_back(std::move(m));
    return host.completed(request, nlohmann::json::object());
}

} // namespace

void installRawScriptingCommands(StandInHost& host) {
    host.handle(ptsl::CId_HostReadyCheck, hostReady);
    host.handle(ptsl::CId_GetSessionTimeCodeRate, timecodeRate);
    host.handle(ptsl::CId_SpotClipsByID, spotClips);
    host.handle(ptsl::CId_CreateMemoryLocation, createMemoryLocation);
}

} // namespace standin
