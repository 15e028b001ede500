/*
 * Sends the raw client's unary commands over one wire and turns the replies into plain values. A
 * call usually goes through run, which builds the envelope with makeRequest, sends it with
 * sendRaw, checks the reply for a failure and decodes its body. connect has to succeed first,
 * because it stores the session identifier the other commands carry. It also settles the host
 * version, which then decides the spellings in the bodies and whether the clip commands may be
 * sent at all. The streamed import uses the same makeRequest and sendRaw.
 */
#include "NorviProToolsKit/Client/GRPCPTSLExtensionClient.h"

#include "NorviProToolsKit/Client/GRPCPTSLWire.h"
#include "NorviProToolsKit/Client/PTSLEnvelopeMapping.h"
#include "NorviProToolsKit/Client/PTSLReplyCheck.h"

#include "NorviProToolsKit/Client/PTSLReplyBody.h"
#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Connection/BodyConnection.h"
#include "NorviProToolsKit/Messaging/Connection/PTSLVersionReply.h"
#include "NorviProToolsKit/Messaging/Paging/BodyPagedList.h"
#include "NorviProToolsKit/Models/PTSLReplyValues.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <nlohmann/json.hpp>

namespace norvi::protools {

namespace values = PTSLReplyValues;
using Json = nlohmann::json;

// One raw command: its wire number, the name its errors carry, its time limit and whether it needs the
// session identifier.
struct GRPCPTSLExtensionClient::Command {
    std::int32_t wireNumber;
    // Passed as a bare pointer into coroutines that outlive the call expression, so it has to
    // point to text that stays, such as a string literal.
    const char* name;
    // Applies to one call. A paged clip list gets the full limit again for each page.
    kadro::Duration timeout;
    // Only registerConnection turns this off, as it is the command that obtains the identifier.
    bool needsSession = true;
};

namespace {

using Command = GRPCPTSLExtensionClient::Command;
using std::chrono::seconds;

const Command registerConnection{70, "registerConnection", seconds(30), false};
const Command getPTSLVersion{55, "getPTSLVersion", seconds(30)};
const Command hostReadyCheck{13, "hostReadyCheck", seconds(30)};
const Command getSessionTimeCodeRate{38, "getSessionTimeCodeRate", seconds(30)};
const Command exportSessionInfoAsText{30, "exportSessionInfoAsText", seconds(60)};
const Command getClipList{125, "cidGetClipList", seconds(120)};
// Inside the member functions the plain name setTimelineSelection would find the method first, so
// the constant needs a different one.
const Command setTimelineSelectionCommand{81, "setTimelineSelection", seconds(30)};
const Command spotClipsByID{124, "cidSpotClipsByID", seconds(30)};
const Command createMemoryLocation{71, "createMemoryLocation", seconds(30)};

// A point's position; a point without one is at 0, which printers leave out.
std::optional<std::int64_t> position(const Json& row, const char* key) {
    const auto* point = values::member(row, key);
    if (!point || !point->is_object()) return std::nullopt;
    const auto* at = values::member(*point, "position");
    if (!at) return 0;
    return values::integer(at);
}

// Yields an entry for every row, with an empty id or name where the row has none. clipList relies
// on this: it takes the number of entries as the offset of the next page, so skipping a row would
// shift the pages. The id may arrive as text or as a number.
PTSLClipListEntry clipEntry(const Json& row) {
    PTSLClipListEntry entry;
    entry.clipID = values::textOrNumber(values::member(row, "clip_id")).value_or("");
    entry.name = values::text(values::member(row, "clip_full_name")).value_or("");
    entry.startSample = position(row, "start_point");
    entry.endSample = position(row, "end_point");
    entry.sourceStartSample = position(row, "src_start_point");
    entry.sourceEndSample = position(row, "src_end_point");
    return entry;
}

} // namespace

GRPCPTSLExtensionClient::GRPCPTSLExtensionClient(std::string host, std::int64_t port,
                                                 std::shared_ptr<kadro::Clock> clock)
    : GRPCPTSLExtensionClient(std::make_unique<GRPCPTSLWire>(std::move(host), port), std::move(clock)) {}

// Takes sole ownership of the wire; the other constructor ends here too. No registration happens
// yet, so sessionID_ is empty and hostVersion_ unset until connect.
GRPCPTSLExtensionClient::GRPCPTSLExtensionClient(std::unique_ptr<PTSLWire> wire, std::shared_ptr<kadro::Clock> clock)
    : wire_(std::move(wire)), clock_(std::move(clock)) {}

// Defined here because the header only forward-declares PTSLWire, and the unique_ptr needs the
// complete type to delete it.
GRPCPTSLExtensionClient::~GRPCPTSLExtensionClient() = default;

// Without a body the request's JSON field stays unset, which differs from an empty object, sent as
// {}.
ptsl::Request GRPCPTSLExtensionClient::makeRequest(std::int32_t wireNumber, const std::optional<Json>& body,
                                                   bool needsSession) const {
    if (needsSession && sessionID_.empty()) throw PTSLExtensionError::notConnected();
    ptsl::Request request;
    *request.mutable_header() = PTSLEnvelopeMapping::makeHeader(wireNumber, PTSLHeaderVersion::legacy(5),
                                                                needsSession ? sessionID_ : std::string());
    // nlohmann's objects keep their keys sorted, so the text is compact with sorted keys.
    if (body) request.set_request_body_json(body->dump());
    return request;
}

asio::awaitable<ptsl::Response> GRPCPTSLExtensionClient::sendRaw(ptsl::Request request, const char* name,
                                                                 kadro::Duration timeout) {
    std::exception_ptr failure;
    try {
        auto call = wire_->send(std::move(request), timeout);
        co_return co_await std::move(call);
    } catch (...) {
        // Kept and translated after the handler. The catch takes in whatever the wire throws,
        // including types not derived from std::exception, so callers see only what wireFailure
        // makes of it.
        failure = std::current_exception();
    }
    throw PTSLReplyCheck::wireFailure(failure, name);
}

// The command is held by reference across the suspension, so it must outlive the call, as the
// constants above do; a temporary would dangle.
asio::awaitable<Json> GRPCPTSLExtensionClient::run(const Command& command, std::optional<Json> body) {
    auto request = makeRequest(command.wireNumber, body, command.needsSession);
    auto call = sendRaw(std::move(request), command.name, command.timeout);
    const auto reply = co_await std::move(call);
    // Comes before the decoding, so that a refusal by the host is reported as such and not as an
    // unreadable body.
    PTSLReplyCheck::checkFailure(reply, command.name, false);
    co_return PTSLReplyCheck::decodedBody(reply, command.name);
}

// Does not use run, which returns only the decoded body: the version is read from the whole
// response.
asio::awaitable<void> GRPCPTSLExtensionClient::connect() {
    const auto& command = registerConnection;
    auto call =
        sendRaw(makeRequest(command.wireNumber, encodeObject(BodyConnection{"Norvi", "Kadro"}), false),
                command.name, command.timeout);
    const auto response = co_await std::move(call);
    PTSLReplyCheck::checkFailure(response, command.name, false);
    const auto reply = PTSLReplyCheck::decodedBody(response, command.name);
    const auto id = values::text(values::member(reply, "session_id"));
    // An empty identifier is refused because makeRequest takes an empty sessionID_ to mean not
    // connected. The throw comes before the assignment, so a failed renewed registration leaves
    // the former identifier in place.
    if (!id || id->empty()) throw PTSLExtensionError::malformedResponse("RegisterConnection", reply.dump());
    // Must be set before askedVersion, whose command needs the identifier. Otherwise makeRequest
    // would throw, askedVersion would swallow the error, and the version would stay unknown.
    sessionID_ = *id;
    kadro::Log::ptsl().info("[PTSL+] Connected as Norvi/Kadro");
    // A version once learnt is kept through later registrations; while there is none, each connect
    // tries again. The question costs a second call, so connect can wait for up to two limits of
    // 30 seconds.
    if (!hostVersion_) hostVersion_ = PTSLEnvelopeMapping::statedVersion(response);
    if (!hostVersion_) {
        auto asking = askedVersion();
        hostVersion_ = co_await std::move(asking);
    }
}

// Swallows every standard exception, timeouts and refusals included: a missing version restricts
// the client but does not make connect fail.
asio::awaitable<std::optional<PTSLVersion>> GRPCPTSLExtensionClient::askedVersion() {
    std::optional<PTSLVersion> version;
    try {
        auto call = run(getPTSLVersion, std::nullopt);
        const auto reply = co_await std::move(call);
        PTSLVersionReply decoded;
        decodeFields(kadro::KeyedDecoder(reply, {}), decoded);
        version = decoded.hostVersion();
    } catch (const std::exception& error) {
        kadro::Log::ptsl().info(std::string("[PTSL+] Host version unknown, older commands only: ") +
                                error.what());
    }
    co_return version;
}

void GRPCPTSLExtensionClient::requireVersion(const Command& command, const PTSLVersion& since) const {
    // An unknown version counts as too old. The message then leaves out the bracketed host
    // version.
    if (hostVersion_ && *hostVersion_ >= since) return;
    const auto host = hostVersion_ ? " (" + hostVersion_->description() + ")" : std::string();
    throw PTSLExtensionError::commandFailed(command.name, "the host's scripting service" + host +
                                                              " predates " + since.description() +
                                                              ", which this command needs");
}

asio::awaitable<bool> GRPCPTSLExtensionClient::isHostReady() {
    auto call = run(hostReadyCheck, std::nullopt);
    const auto reply = co_await std::move(call);
    // Left out, it is false.
    const auto* value = values::member(reply, "is_host_ready");
    // Three cases: a missing or null value is false, a readable boolean is taken as it is, and
    // anything else is a malformed reply instead of a silent false.
    const auto ready = !value || value->is_null() ? std::optional<bool>(false) : values::boolean(value);
    if (!ready) throw PTSLExtensionError::malformedResponse("HostReadyCheck", reply.dump());
    co_return *ready;
}

asio::awaitable<std::string> GRPCPTSLExtensionClient::sessionTimecodeRate() {
    auto call = run(getSessionTimeCodeRate, std::nullopt);
    const auto reply = co_await std::move(call);
    // "time_code_rate" where a host writes that key; otherwise the setting, whose zero a 2024 host
    // leaves out for 23.976.
    if (const auto* older = values::member(reply, "time_code_rate");
        older && !values::member(reply, "current_setting"))
        co_return older->is_string() ? older->get<std::string>() : older->dump();
    // Reached when current_setting is present or when neither key is. The pointer may therefore be
    // null, and it is passed on as it is so that read can judge the absence.
    const auto* value = values::member(reply, "current_setting");
    const auto rate = PTSLEnumSpellings::read(PTSLEnum::sessionTimeCodeRate, value,
                                              PTSLVocabulary::enumNumbering(hostVersion_));
    if (!rate) co_return value->dump();
    // The host's own word for an unknown rate becomes an empty string, which callers must be ready
    // for.
    co_return *rate == "STCRate_Unknown" ? std::string() : *rate;
}

asio::awaitable<std::string> GRPCPTSLExtensionClient::sessionReport() {
    Json body{{"include_file_list", true},
              {"include_clip_list", true},
              {"include_markers", false},
              {"include_plugin_list", false},
              {"include_track_edls", true},
              {"show_sub_frames", true},
              {"include_user_timestamps", true},
              {"track_list_type", "AllTracks"},
              {"fade_handling_type", "ShowCrossfades"},
              {"track_offset_options", "Samples"},
              {"text_as_file_format", "UTF8"},
              {"output_type", "ESI_String"}};
    // 2024 hosts have no location type here: the track offset option says samples.
    if (PTSLVocabulary::usesModernTokens(hostVersion_)) body["location_type"] = "TLType_Samples";
    auto call = run(exportSessionInfoAsText, body);
    const auto reply = co_await std::move(call);
    // Only a missing or non-text value fails; an empty report is returned as it is.
    const auto text = values::text(values::member(reply, "session_info"));
    if (!text) throw PTSLExtensionError::malformedResponse("ExportSessionInfoAsText", reply.dump());
    co_return *text;
}

asio::awaitable<std::vector<PTSLClipListEntry>> GRPCPTSLExtensionClient::clipList() {
    requireVersion(getClipList, PTSLVocabulary::clipListSince);
    std::vector<PTSLClipListEntry> entries;
    std::optional<std::int64_t> total;
    // A host that pages the list is asked for the rest, from where its pages end.
    do {
        // With a total of 250 and pages of 100 rows, the offsets are 0, 100 and 200, and the loop
        // ends once 250 entries are held.
        const auto offset = static_cast<std::int64_t>(entries.size());
        auto call = run(getClipList, encodeObject(BodyPagedList(0, offset)));
        const auto reply = co_await std::move(call);
        const auto* rows = PTSLReplyBody::clipEntries(reply);
        if (!rows) throw PTSLExtensionError::malformedResponse("GetClipList", reply.dump());
        for (const auto& row : *rows)
            entries.push_back(clipEntry(row));
        // Read anew from each page, so the latest total decides. A reply without one ends the
        // loop, and what has been collected is the whole list.
        total = PTSLReplyBody::pageTotal(reply);
        // An empty page leaves the offset unchanged, so without this the same request would repeat
        // for ever. With 200 of 250 clips held, the call fails instead of returning a short list.
        if (rows->empty() && total && *total > static_cast<std::int64_t>(entries.size()))
            throw PTSLExtensionError::commandFailed(
                getClipList.name, "the host listed " + kadro::decimalText(entries.size()) + " of " +
                                      kadro::decimalText(*total) + " clips and sent no further page");
    } while (total && *total > static_cast<std::int64_t>(entries.size()));
    co_return entries;
}

asio::awaitable<void> GRPCPTSLExtensionClient::setTimelineSelection(std::int64_t inSample,
                                                                    std::int64_t outSample) {
    // Times travel as decimal text. For 48000 to 96000, the pre-roll starts at 48000 and the
    // post-roll stops at 96000, so both rolls have no length besides being switched off.
    const auto in = kadro::decimalText(inSample);
    const auto out = kadro::decimalText(outSample);
    Json body{{"play_start_marker_time", in},
              {"in_time", in},
              {"out_time", out},
              {"pre_roll_start_time", in},
              {"post_roll_stop_time", out},
              {"pre_roll_enabled", "TB_False"},
              {"post_roll_enabled", "TB_False"}};
    // A 2024 host takes the times in the session's main time scale; it has no location type.
    if (PTSLVocabulary::usesModernTokens(hostVersion_)) body["location_type"] = "TLType_Samples";
    auto call = run(setTimelineSelectionCommand, body);
    // The reply's content is not used, but run still throws if the host reports a failure.
    co_await std::move(call);
}

asio::awaitable<void> GRPCPTSLExtensionClient::spotClip(std::string id, std::string onTrack,
                                                        std::int64_t atSample,
                                                        std::optional<std::int64_t> colorIndex) {
    requireVersion(spotClipsByID, PTSLVocabulary::clipListSince);
    // nlohmann reads a braced list of pairs that each begin with a string as an object, which
    // gives the nested locations their shape. The explicit Json::array keeps the single id a list.
    // The clip's start is the point placed at atSample.
    Json body{
        {"src_clips", Json::array({id})},
        {"dst_track_name", onTrack},
        {"dst_location_data",
         {{"location_type", "SLType_Start"},
          {"location", {{"time_type", "TLType_Samples"}, {"location", kadro::decimalText(atSample)}}}}}};
    // Tests whether an index was given, not its value, so index 0 is still sent. Without one the
    // key is left out.
    if (colorIndex) body["clip_instance_attributes"] = {{"color_index", *colorIndex}};
    auto call = run(spotClipsByID, body);
    co_await std::move(call);
}

asio::awaitable<void> GRPCPTSLExtensionClient::createMarker(std::string named, std::string atTimecode,
                                                            std::string comment, std::int64_t colorIndex) {
    // Chooses between two spellings of the same tokens. Both uses below must follow this one flag,
    // so that a request never mixes them.
    const bool modern = PTSLVocabulary::usesModernTokens(hostVersion_);
    // The start time goes out exactly as given, as timecode text, unlike the sample positions of
    // spotClip and setTimelineSelection.
    const Json body{{"name", named},
                    {"start_time", atTimecode},
                    {"time_properties", modern ? "TProperties_Marker" : "TP_Marker"},
                    {"general_properties",
                     {{"zoom_settings", true},
                      {"pre_post_roll_times", true},
                      {"track_visibility", false},
                      {"track_heights", true},
                      {"group_enables", false},
                      {"window_configuration", true},
                      {"window_configuration_index", 1},
                      {"venue_snapshot_index", 0}}},
                    {"comments", comment},
                    {"color_index", colorIndex},
                    {"location", modern ? "MarkerLocation_MainRuler" : "MLC_MainRuler"},
                    {"track_name", ""}};
    auto call = run(createMemoryLocation, body);
    co_await std::move(call);
}

} // namespace norvi::protools
