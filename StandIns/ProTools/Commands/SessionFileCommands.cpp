// Opening, creating and closing sessions, and what a session says of itself.
#include "StandIns/ProTools/Commands/TokenValue.h"
#include "StandIns/ProTools/Commands/ReplyPage.h"
#include "StandIns/ProTools/Commands/RequestBody.h"
#include "StandIns/ProTools/Commands/StandInCommands.h"
#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/Session/SessionFile.h"

namespace standin {

namespace {

using Handler = StandInHost::CommandHandler;

// The session keeps both sides of a row: the token for the sample-rate reply and the number as its
// rate.
const std::array<TokenValue<std::int64_t>, 6> sampleRates{{
    {"SR_44100", 44100},
    {"SR_48000", 48000},
    {"SR_88200", 88200},
    {"SR_96000", 96000},
    {"SR_176400", 176400},
    {"SR_192000", 192000},
}};

// Used to check the request's token only. The session stores the token itself, and the number on
// the right is not read in these commands.
const std::array<TokenValue<int>, 3> bitDepths{{
    {"Bit16", 16},
    {"Bit24", 24},
    {"Bit32Float", 32},
}};

// The completed reply is built only once openFile has returned; a refusal thrown from it goes to
// the caller instead.
Answer openSession(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    const auto path = body.text("session_path");
    host.sessionsUnderLock().openFile(path);
    return host.completed(request, nlohmann::json::object());
}

// Fills a local session step by step and hands it to the store last, so a refusal at any point
// before that creates no session.
Answer createSession(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    StandInSession session;
    session.name = body.text("session_name");
    const auto location = body.text("session_location");
    // The name goes into the session's path, so a slash or a bare "." or ".." is refused, as it
    // would point to another folder. Dots inside a name are fine: "Reel.2" passes.
    if (session.name.empty() || session.name == "." || session.name == ".." ||
        session.name.find('/') != std::string::npos || location.empty())
        throw StandInRefusal::invalid("A session needs a name and a folder");
    session.sampleRateToken = body.text("sample_rate");
    session.sampleRate = readToken(session.sampleRateToken, sampleRates, "sample_rate");
    session.bitDepthToken = body.text("bit_depth");
    // The result is dropped on purpose; the call is there to refuse an unknown token before the
    // session is created.
    readToken(session.bitDepthToken, bitDepths, "bit_depth");
    session.path = SessionFile::createdPath(location, session.name);
    auto& store = host.sessionsUnderLock();
    // Checked before the template is looked up, so a duplicate name is reported even when the
    // template is missing too.
    if (store.fileExists(session.path))
        throw StandInRefusal("OS_DuplicateName", "A session exists at " + session.path);
    // The template fields are read only with this flag set; without it the session starts with no
    // tracks or clips from here.
    if (body.flag("create_from_template")) {
        const auto group = body.text("template_group");
        const auto name = body.text("template_name");
        const auto found = store.readTemplate(group, name);
        if (!found)
            throw StandInRefusal("PT_FileNotFound", "No session template " + name + " in group " + group);
        // The loop variable is a copy, so clearing the id does not touch the template that was
        // found. The tracks go through addTrack one by one.
        for (auto track : found->tracks) { // ids of the new session's own
            track.id.clear();
            session.addTrack(std::move(track));
        }
        // A session made from a template runs at the template's frame rate.
        session.timecodeRate = found->timecodeRate;
        // These lists are copied as they stand, in contrast to the tracks. Anything in them that
        // refers to a track by its id would not match the new ids, so keep that in mind when
        // adding fields.
        session.clips = found->clips;
        session.fades = found->fades;
        session.memoryLocations = found->memoryLocations;
    }
    store.create(std::move(session));
    return host.completed(request, nlohmann::json::object());
}

// A request that leaves "save_on_close" out reads as false and closes without asking for a save.
Answer closeSession(StandInHost& host, const ptsl::Request& request) {
    host.sessionsUnderLock().close(RequestBody(host, request).flag("save_on_close"));
    return host.completed(request, nlohmann::json::object());
}

// A reply about the open session.
Handler about(nlohmann::json (*read)(const StandInSession&)) {
    // Wraps a plain function that reads the session into a handler. The session is fetched anew at
    // every call, so the handler follows whichever one is open. The reader is a function pointer,
    // so the lambdas passed in must not capture anything.
    return [read](StandInHost& host, const ptsl::Request& request) {
        return host.completed(request, read(host.sessionsUnderLock().require()));
    };
}

// The session's audio file format, WAVE. The schema names no value of this enum, so the reply gives
// numbers: WAVE and AIFF numbered as the session file types are (from 1 on hosts from 2025.6).
Answer audioFormat(StandInHost& host, const ptsl::Request& request) {
    // Only checks that a session is open; nothing of it enters the reply.
    host.sessionsUnderLock().require();
    // On the v2024_10 generation the reply is setting 0 with choices 0 and 1; on any other it is
    // setting 1 with choices 1 and 2.
    const int first = host.profileUnderLock().generation() == wire::Generation::v2024_10 ? 0 : 1;
    return host.completed(request, {{"current_setting", first}, {"possible_settings", {first, first + 1}}});
}

Answer fileLocations(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    const auto& session = host.sessionsUnderLock().require();
    auto all = nlohmann::json::array();
    // The whole list is built before it is paged, because writePage takes its total from it. Each
    // location is reported as online without looking at the disk.
    for (const auto& path : session.fileLocations)
        all.push_back({{"path", path}, {"info", {{"is_online", true}}}});
    // Starts as null and becomes an object when writePage stores its first key.
    nlohmann::json reply;
    writePage(reply, "file_locations", all, body.page(), host.profileUnderLock().maxPageSize);
    return host.completed(request, reply);
}

} // namespace

// Joins each command id to its handler. The four plain questions about the session go through
// about, while those that need the body or the host's profile have functions of their own.
void installSessionFileCommands(StandInHost& host) {
    host.handle(ptsl::CId_OpenSession, openSession);
    host.handle(ptsl::CId_CreateSession, createSession);
    host.handle(ptsl::CId_CloseSession, closeSession);
    host.handle(ptsl::CId_GetSessionName, about([](const StandInSession& s) {
                    return nlohmann::json{{"session_name", s.name}};
                }));
    host.handle(
        ptsl::CId_GetSessionPath, about([](const StandInSession& s) {
            return nlohmann::json{{"session_path", {{"path", s.path}, {"info", {{"is_online", true}}}}}};
        }));
    host.handle(ptsl::CId_GetSessionSampleRate, about([](const StandInSession& s) {
                    return nlohmann::json{{"sample_rate", s.sampleRateToken}};
                }));
    host.handle(ptsl::CId_GetSessionBitDepth, about([](const StandInSession& s) {
                    return nlohmann::json{{"current_setting", s.bitDepthToken}};
                }));
    host.handle(ptsl::CId_GetFileLocation, fileLocations);
    host.handle(ptsl::CId_GetSessionAudioFormat, audioFormat);
}

// The single entry point for all command areas: a new area's installer has to be called from here
// for its commands to be joined along with the rest.
void installSessionCommands(StandInHost& host) {
    installSessionFileCommands(host);
    installTrackCommands(host);
    installClipCommands(host);
    installImportExportCommands(host);
    installEventCommands(host);
    installSessionInfoTextCommands(host);
    installRawScriptingCommands(host);
}

} // namespace standin
