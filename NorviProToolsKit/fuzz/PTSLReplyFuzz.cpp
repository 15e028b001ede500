// libFuzzer target: the scripting service's replies as the client decodes them: the envelope, the
// failure and error-list checks, the body's JSON and the records, listings and events read from it.
// Input: one byte of header status (0xFF: no header), then the body text, then, after the first NUL
// byte, the error text. Only the client's own errors may escape; a crash, a hang or an
// out-of-bounds read is a finding. Seeds: replies shaped as the host writes them.
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"
#include "NorviProToolsKit/Client/PTSLEnvelopeMapping.h"
#include "NorviProToolsKit/Client/PTSLReplyBody.h"
#include "NorviProToolsKit/Client/PTSLReplyCheck.h"
#include "NorviProToolsKit/Envelope/PTSLCommandError.h"
#include "NorviProToolsKit/Errors/ProToolsImportErrors.h"
#include "NorviProToolsKit/Messaging/Color/ColorPaletteReply.h"
#include "NorviProToolsKit/Messaging/Connection/PTSLVersionReply.h"
#include "NorviProToolsKit/Messaging/Connection/Reply.h"
#include "NorviProToolsKit/Messaging/Track/CreateNewTracksReply.h"
#include "NorviProToolsKit/Models/PTSLClip.h"
#include "NorviProToolsKit/Models/PTSLMemoryLocation.h"
#include "NorviProToolsKit/Models/PTSLReplyValues.h"
#include "NorviProToolsKit/Models/Track.h"
#include "NorviProToolsKit/Models/TrackIsolationState.h"

#include "KadroShared/Core/Utils/LogChannel.h"
#include "KadroShared/Testing/FuzzSeeds.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace norvi::protools;
namespace values = PTSLReplyValues;
using kadro::testing::FuzzSeed;

// As the first input byte, this value leaves the reply without a header.
constexpr std::uint8_t noHeader = 0xFF;

// Needs at least one byte, which the entry point makes sure of. The bytes 03, "{}", 00, "oops"
// become status 3, body "{}" and error text "oops".
ptsl::Response wireReply(const std::uint8_t* data, std::size_t size) {
    ptsl::Response reply;
    // The byte is cast unchecked, so the checks also meet numbers the enum may not name.
    if (data[0] != noHeader) {
        reply.mutable_header()->set_status(static_cast<ptsl::TaskStatus>(data[0]));
        reply.mutable_header()->set_version(2025);
        reply.mutable_header()->set_version_minor(10);
    }
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // Without a NUL the whole rest is the body and the error text stays unset. Only the first NUL
    // divides, so later ones remain in the error text.
    const auto nul = rest.find('\0');
    reply.set_response_body_json(rest.substr(0, nul));
    if (nul != std::string::npos) reply.set_response_error_json(rest.substr(nul + 1));
    return reply;
}

// Swallows Error and types derived from it. Any other exception passes through and ends the run,
// which is how libFuzzer comes to report it. Each read gets its own call, so that one refusal does
// not keep the next read from running.
template <class Error, class Read> void expectOnly(Read&& read) {
    try {
        read();
    } catch (const Error&) {
    }
}

// Both checks may refuse the reply with a PTSLExtensionError. The error text is then read outside
// expectOnly, so decoding it, humanizing it or looking for a duplicate file in it must not throw
// on any text.
void checkEnvelope(const ptsl::Response& wire) {
    expectOnly<PTSLExtensionError>([&] { PTSLReplyCheck::checkFailure(wire, "Fuzz", true); });
    expectOnly<PTSLExtensionError>([&] { (void)PTSLReplyCheck::decodedBody(wire, "Fuzz"); });
    const auto& errorText = wire.response_error_json();
    if (const auto entries = PTSLResponseError::decode(errorText))
        (void)GRPCPTSLClient::isAlreadySubscribed(*entries);
    (void)ProToolsImportErrors::humanize(errorText);
    (void)ProToolsImportErrors::duplicateUniqueIdentifierFile(errorText);
}

// The same body is decoded as each record type, whichever it was shaped for, so a mismatch is
// ordinary here and has to surface as a PTSLError.
void decodeRecords(const PTSLResponse& reply) {
    expectOnly<PTSLError>([&] { (void)reply.decodeBody<Reply>(PTSLCommand::registerConnection); });
    expectOnly<PTSLError>([&] { (void)reply.decodeBody<PTSLVersionReply>(PTSLCommand::getPTSLVersion); });
    expectOnly<PTSLError>([&] { (void)reply.decodeBody<CreateNewTracksReply>(PTSLCommand::createNewTracks); });
    expectOnly<PTSLError>([&] { (void)reply.decodeBody<ColorPaletteReply>(PTSLCommand::getColorPalette); });
}

// A missing key, a value that is no array and entries that are no objects are passed over, so
// `read` is handed objects only. Their fields may still be of any type.
template <class Read> void eachEntry(const kadro::Json& body, const char* key, Read&& read) {
    const auto* list = values::member(body, key);
    if (!list || !list->is_array()) return;
    for (const auto& entry : *list)
        if (entry.is_object()) read(entry);
}

// Only the parse may fail, with a DecodingError. Everything after it runs uncaught, so the page
// total and the entry readers must take any JSON that parses, whatever the types of its values.
void readListings(const std::string& text) {
    kadro::Json body;
    try {
        body = PTSLReplyBody::parse(text);
    } catch (const kadro::DecodingError&) {
        return;
    }
    (void)PTSLReplyBody::pageTotal(body);
    eachEntry(body, "track_list", [](const kadro::Json& e) {
        (void)Track::fromEntry(e);
        (void)TrackIsolationState::fromEntry(e);
    });
    // The clip reader runs on the entries under either key, and on both lists when a body has
    // both.
    for (const char* key : {"clips", "clip_list"})
        eachEntry(body, key, [](const kadro::Json& e) { (void)PTSLClip::fromEntry(e, 48000); });
    eachEntry(body, "memory_locations", [](const kadro::Json& e) {
        (void)PTSLMemoryLocation::fromEntry(e, PTSLEnumSpellings::Numbering::older);
    });
    for (const char* key : {"session_info", "session_name", "sample_rate", "current_setting"})
        (void)values::textOrNumber(values::member(body, key));
    // The rate has already been read above as text or number; here only a text goes on to the
    // parser.
    if (const auto rate = values::text(values::member(body, "sample_rate")))
        (void)GRPCPTSLClient::parseSampleRate(*rate);
    if (const auto depth = values::text(values::member(body, "current_setting")))
        (void)GRPCPTSLClient::parseBitDepth(*depth);
}

// Builds the layout that wireReply takes apart. An empty error adds no NUL, so the input then has
// no error part; an empty body with an error gives the status, a NUL and the error text.
FuzzSeed seed(std::string name, std::uint8_t status, const std::string& body, const std::string& error = {}) {
    std::vector<std::uint8_t> bytes{status};
    bytes.insert(bytes.end(), body.begin(), body.end());
    if (!error.empty()) {
        bytes.push_back(0);
        bytes.insert(bytes.end(), error.begin(), error.end());
    }
    return {std::move(name), std::move(bytes)};
}

// The seeds vary the form of values as well as the kind of reply: in "clips" a position is an
// integer, a quoted number and 1.5e5, and the total is quoted. "no-header" pairs an array body
// with an error text that is not JSON, to reach the paths for unexpected shapes.
std::vector<FuzzSeed> seeds() {
    return {
        seed("tracks", 3, R"({"track_list": [{"name": "DIALOG", "id": "t1", "type": "TT_BasicFolder",
            "format": "TF_Unknown", "color": "#3366CC", "track_attributes": {"is_online": true,
            "is_soloed": false, "is_muted": false}}, {"name": "Dia 1", "id": "t2", "type": "TType_Audio",
            "format": "TFormat_Mono", "parent_folder_name": "DIALOG"}],
            "pagination_response": {"total": 2, "offset": 0}})"),
        seed("clips", 3, R"({"clip_list": [{"clip_full_name": "Dia 1-01", "file_id": "f1",
            "start_point": {"position": 48000, "time_type": "TLType_Samples"},
            "src_start_point": {"position": "96000", "time_type": "TLType_Samples"},
            "src_end_point": {"position": 1.5e5, "time_type": "TLType_Samples"}}],
            "pagination_response": {"total": "1"}})"),
        seed("markers", 3, R"({"memory_locations": [{"number": 1, "name": "Scene 1", "start_time": "00:00:01:00",
            "track_name": "", "color_index": 3}]})"),
        seed("session", 3, R"({"session_name": "Reel 1", "sample_rate": "SR_48000",
            "current_setting": "Bit24", "session_info": "SESSION NAME:\tReel 1\n"})"),
        seed("records", 3, R"({"session_id": "abc", "version": 2025, "version_minor": 10,
            "created_track_names": ["Dia 2"], "color_list": ["#ff0000ff"]})"),
        seed("event", 2, R"({"event": {"event_id": "EId_SessionOpened"}})"),
        seed("failed", 4, "", R"({"errors": [{"command_error_type": "PT_NoOpenedSession",
            "command_error_message": "No open session", "is_warning": false}]})"),
        seed("warning", 3, "{}", R"({"errors": [{"command_error_message": "already subscribed",
            "is_warning": true}]})"),
        seed("no-header", noHeader, "[1, 2, 3]", "not JSON"),
    };
}

} // namespace

// Runs once before the first input. Raising the log level to fault keeps messages about malformed
// replies, which are the normal case here, from flooding the output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kadro::testing::FuzzSeeds::writeIfAsked(seeds);
    kadro::LogChannel::setSystemLogLevel(kadro::LogChannel::Level::fault);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no status byte, and wireReply reads data[0] unconditionally.
    if (size == 0) return 0;
    const auto wire = wireReply(data, size);
    // The checks work on the wire message and the decoders on the response mapped from it. Every
    // input is mapped as a track list reply, whatever its body holds.
    const auto reply = PTSLEnvelopeMapping::makeResponse(wire, PTSLCommand::getTrackList);
    checkEnvelope(wire);
    decodeRecords(reply);
    // This and the two calls after it stand outside expectOnly, so an exception leaving any of
    // them counts as a finding.
    readListings(reply.bodyJSON);
    (void)GRPCPTSLClient::decodeSessionEvent(reply.bodyJSON);
    (void)PTSLReplyBody::excerpt(reply.bodyJSON, 500);
    return 0;
}
