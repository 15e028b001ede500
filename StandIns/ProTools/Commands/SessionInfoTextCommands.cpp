// ExportSessionInfoAsText: the open session written as the workstation's session-info text.
#include "StandIns/ProTools/Commands/RequestBody.h"
#include "StandIns/ProTools/Commands/StandInCommands.h"
#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/Session/StandInRefusal.h"
#include "StandIns/ProTools/SessionText/SessionInfoTextWriter.h"

namespace standin {

namespace {

using Writer = SessionInfoTextWriter;

// The time format from "location_type" when given, else "track_offset_options"; time code when neither.
Writer::TimeFormat timeFormat(const RequestBody& body) {
    // The two fields spell the same format differently, so both spellings are compared below. With
    // "TLType_Unknown" and "Samples" the second field decides and gives samples; with
    // "TLType_MinSecs" the second one is not read.
    auto token = body.text("location_type");
    if (token.empty() || token == "TLType_Unknown") token = body.text("track_offset_options");
    if (token == "TOOptions_Unknown" || token == "TLType_TimeCode" || token == "TimeCode")
        return Writer::TimeFormat::timeCode;
    if (token == "TLType_Samples" || token == "Samples") return Writer::TimeFormat::samples;
    if (token == "TLType_MinSecs" || token == "MinSecs") return Writer::TimeFormat::minSecs;
    throw StandInRefusal::invalid(
        "The stand-in writes times in samples, minutes and seconds or time code, not " + token);
}

// Checks the output type, the encoding and the time format first and writes the text last, so a
// request that cannot be met is refused before any text is produced.
Answer exportSessionInfo(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    const auto& profile = host.profileUnderLock();
    const auto& session = host.sessionsUnderLock().require();
    // Text handed back in the reply, as UTF-8 (also for an encoding left unknown): the only output and
    // encoding the stand-in writes.
    const auto output = body.text("output_type");
    // The match is exact, so a request that leaves the output type out is refused as well.
    if (output != "ESI_String")
        throw StandInRefusal::invalid("The stand-in returns the text in the reply only, not as " + output);
    const auto encoding = body.text("text_as_file_format");
    if (encoding != "UTF8" && encoding != "TFFormat_Unknown")
        throw StandInRefusal::invalid("The stand-in writes UTF-8 text only, not " + encoding);
    // The options below are read as flags, so a part of the text that the request does not ask for
    // is left out.
    Writer::Options options;
    options.times = timeFormat(body);
    options.subFrames = body.flag("show_sub_frames");
    options.userTimestamps = body.flag("include_user_timestamps");
    options.fileList = body.flag("include_file_list");
    options.clipList = body.flag("include_clip_list");
    options.trackEvents = body.flag("include_track_edls");
    options.markers = body.flag("include_markers");
    options.pluginList = body.flag("include_plugin_list");
    const auto listed = body.text("track_list_type");
    // Only the two tokens named here list all tracks. Any other value, whatever it says, narrows
    // the text to the selected ones.
    options.selectedTracksOnly = listed != "AllTracks" && listed != "TListType_Unknown";
    // A profile without a service version gets no such columns; the optional is tested first
    // because reading an empty one is undefined. Version 2023.12.0 itself counts as having them.
    options.markerTrackColumns =
        profile.serviceVersion && *profile.serviceVersion >= ServiceVersion{2023, 12, 0};
    return host.completed(request, {{"session_info", Writer::write(session, options)}});
}

} // namespace

// Adds the one command of this area to the host's table.
void installSessionInfoTextCommands(StandInHost& host) {
    host.handle(ptsl::CId_ExportSessionInfoAsText, exportSessionInfo);
}

} // namespace standin
