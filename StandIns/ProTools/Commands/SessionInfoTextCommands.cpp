// ExportSessionInfoAsText: the open session written as the workstation's session-info text.
#include "StandIns/ProTools/Commands/HostGeneration.h"
#include "StandIns/ProTools/Commands/RequestBody.h"
#include "StandIns/ProTools/Commands/StandInCommands.h"
#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/SessionText/SessionInfoTextWriter.h"

namespace standin {

namespace {

using Writer = SessionInfoTextWriter;

// The time format from "location_type" when given, else "track_offset_options"; time code when neither.
Writer::TimeFormat timeFormat(const RequestBody& body) {
    const auto token =
        body.optionalText("location_type").value_or(body.optionalText("track_offset_options").value_or(""));
    if (token.empty() || token == "TLType_TimeCode" || token == "TimeCode")
        return Writer::TimeFormat::timeCode;
    if (token == "TLType_Samples" || token == "Samples") return Writer::TimeFormat::samples;
    if (token == "TLType_MinSecs" || token == "MinSecs") return Writer::TimeFormat::minSecs;
    throw StandInRefusal::invalid(
        "The stand-in writes times in samples, minutes and seconds or time code, not " + token);
}

bool flagOr(const RequestBody& body, const char* key, bool otherwise) {
    return body.has(key) ? body.flag(key) : otherwise;
}

Answer exportSessionInfo(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(request);
    const auto& profile = host.profileUnderLock();
    const auto& session = host.sessionsUnderLock().require();
    // Text handed back in the reply, as UTF-8: the only output and encoding the stand-in writes. Both
    // spellings of these two tokens are read, as the workstation does.
    const auto output = body.text("output_type");
    if (output != "ESI_String" && output != "ESIOType_String")
        throw StandInRefusal::invalid("The stand-in returns the text in the reply only, not as " + output);
    const auto encoding = body.optionalText("text_as_file_format").value_or("UTF8");
    if (encoding != "UTF8" && encoding != "TFFormat_UTF8")
        throw StandInRefusal::invalid("The stand-in writes UTF-8 text only, not " + encoding);
    Writer::Options options;
    options.times = timeFormat(body);
    options.subFrames = flagOr(body, "show_sub_frames", false);
    options.userTimestamps = flagOr(body, "include_user_timestamps", false);
    options.fileList = flagOr(body, "include_file_list", true);
    options.clipList = flagOr(body, "include_clip_list", true);
    options.trackEvents = flagOr(body, "include_track_edls", true);
    options.markers = flagOr(body, "include_markers", true);
    options.pluginList = flagOr(body, "include_plugin_list", true);
    options.selectedTracksOnly = body.optionalText("track_list_type").value_or("AllTracks") != "AllTracks";
    options.markerTrackColumns =
        profile.serviceVersion && *profile.serviceVersion >= ServiceVersion{2023, 12, 0};
    return host.completed(request, {{"session_info", Writer::write(session, options)}});
}

} // namespace

void installSessionInfoTextCommands(StandInHost& host) {
    host.handle(ptsl::CId_ExportSessionInfoAsText, exportSessionInfo);
}

} // namespace standin
