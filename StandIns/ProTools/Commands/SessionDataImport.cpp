/*
 * Carries out a session-data import into the open session, either as one answer or as a row of
 * progress reports. Both entry points check and record the request first, and then the profile's
 * scenario decides whether the import is performed, refused or left unfinished. The actual change
 * works on a copy of the session that replaces the original at the end. When the source runs at
 * another time-code rate, the change may hand back a wait, which is attached to the completed
 * answer so that it is held until the alert is closed.
 */
#include "StandIns/ProTools/Commands/SessionDataImport.h"

#include "StandIns/ProTools/Commands/TokenValue.h"
#include "StandIns/ProTools/Commands/RequestBody.h"
#include "StandIns/ProTools/Session/ImportedTracks.h"
#include "StandIns/ProTools/Session/StandInRefusal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace standin {

namespace {

// The error list of an import that completed with warnings only.
std::string warningsOnly(const StandInHost& host) {
    return host.errorText(nlohmann::json::array({{{"command_error_type", "PT_Info"},
                                                  {"command_error_message",
                                                   "Some clips were imported without their media"},
                                                  {"is_warning", true}}}));
}

constexpr auto frameRateAlertKind = StandInUserInterface::Dialog::Kind::frameRateAlert;

// Holds until both waits that are given hold.
std::function<bool()> bothHold(std::function<bool()> a, std::function<bool()> b) {
    // An empty wait means there is nothing to wait for, and calling one would throw. So a single
    // given wait is returned alone, and two empty ones give an empty result.
    if (!a || !b) return a ? a : b;
    return [a = std::move(a), b = std::move(b)] { return a() && b(); };
}

// Shared by both calls: the unary one throws it, while the streamed one turns its type and text
// into a refusal report.
StandInRefusal importFailed(const std::string& source) {
    return {"PT_CannotBeDone", "The session data of " + source + " could not be imported"};
}

// Reads a field and looks it up in one step. A field left out reads as empty text, which none of
// the tables below holds, so it is refused like an unknown token.
template <class T, std::size_t N>
T tokenIn(const RequestBody& body, const char* key, const std::array<TokenValue<T>, N>& table) {
    return readToken(body.text(key), table, key);
}

using Options = SessionImportOptions;

const std::array<TokenValue<Options::Match>, 3> matchTokens{{
    {"MT_None", Options::Match::none},
    {"MT_MatchTracks", Options::Match::matchTracks},
    {"MT_ImportAsNewTrack", Options::Match::asNewTracks},
}};

const std::array<TokenValue<Options::Playlists>, 3> playlistTokens{{
    {"ImportReplaceExistingPlaylists", Options::Playlists::replace},
    {"ImportOverlayNewOnExistingPlaylists", Options::Playlists::overlay},
    {"DoNotImport", Options::Playlists::doNotImport},
}};

const std::array<TokenValue<Options::Timecode>, 3> timecodeTokens{{
    {"MaintainAbsoluteTimeCodeValues", Options::Timecode::absolute},
    {"MaintainRelativeTimeCodeValues", Options::Timecode::relative},
    {"MapStartTimeCodeTo", Options::Timecode::mapped},
}};

// Whether the audio is converted to the session's format.
const std::array<TokenValue<bool>, 4> audioTokens{{
    {"LinkToSourceAudio", false},
    {"CopyFromSourceAudio", false},
    {"ConsolidateFromSourceAudio", false},
    {"ForceToTargetSessionFormat", true},
}};

// The extension is lowered before comparing, so "Mix.PTX" counts as a session file. The lambda
// takes unsigned char because std::tolower is undefined for negative char values.
bool isSessionFile(const std::string& path) {
    auto extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ptx" || extension == ".ptxt";
}

// A path the store holds is read as a session whatever its extension, and so is any path with a
// session extension. Everything else goes to the AAF reader. For example "/a/mix.aaf" is read as
// AAF unless the store has a file under that very path.
ImportSource sourceAt(const SessionStore& store, const std::string& path) {
    if (store.files.count(path) || isSessionFile(path)) {
        const auto session = store.readFile(path);
        if (!session) throw StandInRefusal("PT_FileNotFound", "Could not find the file " + path);
        return ImportSource::fromSession(*session);
    }
    return ImportSource::fromAAF(path);
}

} // namespace

SessionImportOptions SessionDataImport::options(const RequestBody& data) {
    Options options;
    options.match = tokenIn(data, "match_options", matchTokens);
    options.playlists = tokenIn(data, "playlist_options", playlistTokens);
    options.timecode = tokenIn(data, "timecode_mapping_units", timecodeTokens);
    options.forceToSessionFormat = tokenIn(data, "audio_options", audioTokens);
    // The start time is read for the mapped mode only; in the other modes mappedStart keeps its
    // default, whatever the request says.
    if (options.timecode == Options::Timecode::mapped)
        options.mappedStart = data.text("timecode_mapping_start_time");
    // Without "track_data_to_import" the wrapped object is empty and the flag reads false.
    options.clipsAndMedia = RequestBody(data.object("track_data_to_import")).flag("clips_and_media");
    return options;
}

SessionDataImport::Checked SessionDataImport::checked(StandInHost& host, const RequestBody& body) {
    auto& store = host.sessionsUnderLock();
    // Called for its check alone, ahead of reading the request's fields; the session it returns is
    // not used here.
    store.require();
    const auto source = body.text("session_path");
    const auto read = options(RequestBody(body.object("session_data")));
    // The error_code overload reports a failing lookup as false where the other would throw. A
    // file known to the store passes without being on disk.
    std::error_code error;
    if (!store.files.count(source) && (source.empty() || !std::filesystem::is_regular_file(source, error)))
        throw StandInRefusal("PT_FileNotFound", "Could not find the file " + source);
    // Recorded only after each check above has passed, so a refused request leaves no entry. Since
    // this comes before the scenario is applied, an import that then fails or goes silent is still
    // recorded.
    store.imports.push_back({"Import", body.json()});
    return {source, read};
}

// Reads the source, settles the frame-rate question, builds the changed session and only then puts
// it in place. The result is empty when the completion has nothing to wait for. Refusals leave as
// exceptions before the session is replaced.
std::function<bool()> SessionDataImport::perform(StandInHost& host, const Checked& request) {
    auto& store = host.sessionsUnderLock();
    auto& session = store.require();
    const auto source = sourceAt(store, request.source);
    const auto* fault = host.stagedFaultUnderLock();
    // The source has been read by now, so an unreadable one is still refused. Otherwise the import
    // goes on to be reported as completed although no track was added.
    if (fault && fault->kind == StagedFault::Kind::nothingAdded) return {};
    const bool otherRate = source.timecodeRate != session.timecodeRate;
    const auto alert = "The frame rate of " + request.source + " (" + source.timecodeRate.text() +
                       ") differs from the session's (" + session.timecodeRate.text() +
                       "). Time code keeps its values; to play the material at its own rate, change the "
                       "session\u2019s frame rate in Session Setup.";
    // A frameRateAlert function set on the store answers the alert on the spot: false cancels the
    // import while the session is still untouched, true lets it go on without a window.
    if (otherRate && store.frameRateAlert && !store.frameRateAlert(alert))
        throw StandInRefusal("PT_CannotBeDone", "The import of " + request.source + " was cancelled");
    ImportedTracks::Rules rules{request.options, host.profileUnderLock().importWidthMismatch};
    // A staged fault has one kind, so at most one of these two rules is changed from what the
    // request and profile give.
    if (fault && fault->kind == StagedFault::Kind::landedOff) rules.landingOffset = fault->samples;
    if (fault && fault->kind == StagedFault::Kind::clipLeftOut) rules.leftOutClip = fault->clip;
    // All or nothing: the tracks land only when the whole source was placed.
    auto changed = session;
    ImportedTracks::add(changed, source, rules);
    // The session variable is a reference into the store, so this assignment replaces the open
    // session itself. If add throws, this line is not reached and the copy is dropped.
    session = std::move(changed);
    // This dialog does not hold the import back: the wait returned below looks at the frame-rate
    // alert only.
    if (source.mediaMissing && store.ui.asksForMissingMedia)
        store.ui.raise({StandInUserInterface::Dialog::Kind::missingFiles,
                        "Some audio files are missing.",
                        {kadro::MissingFilesChoice::automaticRelink, kadro::MissingFilesChoice::skipAll}});
    // No window is raised when the rates agree, when the store's function has already answered, or
    // when the interface raises no such alerts.
    if (!otherRate || store.frameRateAlert || !store.ui.raisesFrameRateAlerts) return {};
    store.ui.raise({StandInUserInterface::Dialog::Kind::frameRateAlert, alert, {}});
    // The wait runs after this call has returned, so it goes through withSessions afresh and keeps
    // no reference to the store. It does hold the host by reference, so the host has to outlive
    // the answer.
    return [&host] {
        return host.withSessions([](SessionStore& s) { return !s.ui.isOpen(frameRateAlertKind); });
    };
}

// Only a completed report carries a reply body, an empty object; the other states send an empty
// string there. Progress is set on the header afterwards.
Answer SessionDataImport::report(StandInHost& host, const ptsl::Request& request, int status, int progress,
                                 const std::string& errorJSON) {
    auto answer = host.reply(request, status,
                             status == ptsl::TStatus_Completed ? host.replyBody(request, nlohmann::json::object()) : "",
                             errorJSON);
    answer.response.mutable_header()->set_progress(progress);
    return answer;
}

// Only two scenarios change a unary import: fail refuses it after it was checked and recorded, and
// warnOnly adds the warning list. The scenarios about streaming behave here like a plain success.
Answer SessionDataImport::unary(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    const auto checkedRequest = checked(host, body);
    const auto scenario = host.profileUnderLock().importScenario;
    if (scenario == ImportScenario::fail) throw importFailed(checkedRequest.source);
    const auto alertAnswered = perform(host, checkedRequest);
    auto answer =
        report(host, request, ptsl::TStatus_Completed, 100, scenario == ImportScenario::warnOnly ? warningsOnly(host) : "");
    answer.holdUntil = alertAnswered;
    return answer;
}

// Collects the answers of the stream in the order they are to be sent. A refusal from the checks
// or from perform leaves as an exception, and the answers collected so far go with it; only the
// fail scenario puts a refusal after the queued report.
StreamAnswer SessionDataImport::streamed(StandInHost& host, const ptsl::Request& request) {
    const auto scenario = host.profileUnderLock().importScenario;
    // Decided before the body is read, so even a malformed request gets this failure and nothing
    // is recorded. Status 12 is gRPC's UNIMPLEMENTED.
    if (scenario == ImportScenario::refuseStreaming) {
        Answer refused;
        refused.failure = GrpcFailure{12, "Import does not stream on this host"};
        return {{refused}};
    }
    const RequestBody body(host, request);
    const auto checkedRequest = checked(host, body);
    StreamAnswer out;
    out.answers.push_back(report(host, request, ptsl::TStatus_Queued, 0));
    switch (scenario) {
    case ImportScenario::fail: {
        const auto failed = importFailed(checkedRequest.source);
        out.answers.push_back(host.refusal(request, failed.type(), failed.what()));
        break;
    }
    // The last report stays at 40 percent and the stream is kept open without a terminal one. The
    // session is not changed, since perform is not called.
    case ImportScenario::goSilent:
        out.answers.push_back(report(host, request, ptsl::TStatus_InProgress, 40));
        out.keepOpen = true;
        break;
    // Here the answers simply stop after 60 percent: keepOpen is left as it was and no terminal
    // report follows. The session is unchanged here as well.
    case ImportScenario::endWithoutTerminal:
        out.answers.push_back(report(host, request, ptsl::TStatus_InProgress, 60));
        break;
    default:
        const auto alertAnswered = perform(host, checkedRequest);
        out.answers.push_back(report(host, request, ptsl::TStatus_InProgress, 50));
        out.answers.push_back(
            report(host, request, ptsl::TStatus_Completed, 100, scenario == ImportScenario::warnOnly ? warningsOnly(host) : ""));
        // Only the terminal answer gets the wait, so the queued and in-progress reports are not
        // held by it. It combines the alert's wait with the hold set on the host, and either may
        // be empty.
        out.answers.back().holdUntil = bothHold(alertAnswered, host.importHoldUnderLock());
    }
    return out;
}

} // namespace standin
