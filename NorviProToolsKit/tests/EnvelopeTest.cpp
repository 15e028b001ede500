/*
 * Checks the steps between a PTSL command and the gRPC envelope that carries it: numbering
 * commands, choosing and writing the header version, reading a response back, and decoding error
 * text and reply bodies. It also covers the version gates and the order in which header versions
 * are tried. The cases call static functions and value types directly and compare whole values, so
 * no server is needed. They share no state and can run in any order. The ptsl types from the wire
 * description act as the independent reference for numbers and default values.
 */
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"
#include "NorviProToolsKit/Client/PTSLEnvelopeMapping.h"
#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"
#include "NorviProToolsKit/Errors/PTSLError.h"
#include "NorviProToolsKit/Messaging/Connection/BodyConnection.h"
#include "NorviProToolsKit/Messaging/Connection/PTSLVersionReply.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace norvi::protools;

// Lookup is by the wire name and minds case: "GetTrackList" is found, "getTrackList" is not. The
// enumerator importAudio is called "Import" on the wire, so its own spelling finds nothing either.
TEST(Envelope, CommandNamesAndWireNumbers) {
    EXPECT_EQ(commandName(PTSLCommand::importAudio), "Import");
    EXPECT_EQ(commandNamed("GetTrackList"), PTSLCommand::getTrackList);
    EXPECT_EQ(commandNamed("getTrackList"), std::nullopt);
    EXPECT_EQ(commandNamed("importAudio"), std::nullopt);
    // Adding or removing a command fails here until the count is changed as well.
    EXPECT_EQ(kadro::allCases<PTSLCommand>().size(), 36u);

    // Numbers written out by hand. The loop over the whole enum compares against the wire
    // description, so it could not notice a wrong number in that description; this sample can.
    const std::pair<PTSLCommand, int> wire[] = {
        {PTSLCommand::createSession, 0},         {PTSLCommand::registerConnection, 70},
        {PTSLCommand::getClipList, 125},         {PTSLCommand::deleteTracks, 157},
        {PTSLCommand::getColorPalette, 156},     {PTSLCommand::setTrackColor, 153},
        {PTSLCommand::subscribeToEvents, 132},   {PTSLCommand::pollEvents, 135},
        {PTSLCommand::getMemoryLocations, 69},   {PTSLCommand::setTimelineSelection, 81},
        {PTSLCommand::getTimelineSelection, 82}, {PTSLCommand::renameTargetClip, 63},
        {PTSLCommand::togglePlayState, 64},
    };
    for (const auto& [command, number] : wire)
        EXPECT_EQ(commandWireNumber(command), number) << commandName(command);

    // Every command's number is the one our wire description gives it under the same name.
    for (auto command : kadro::allCases<PTSLCommand>()) {
        // Zero is also the number of CreateSession, so the ASSERT on the parse is needed: without
        // it an unknown name would leave id at 0 and could pass as that command.
        ptsl::CommandId id{};
        ASSERT_TRUE(ptsl::CommandId_Parse("CId_" + std::string(commandName(command)), &id))
            << commandName(command);
        EXPECT_EQ(commandWireNumber(command), id) << commandName(command);
    }
}

// Host versions from 2025.6 on get the current header and lower ones get legacy 5. Text with no
// leading number, or no text, gives the current header, so an unknown host is first addressed as a
// new one.
TEST(Envelope, PreferredHeaderVersion) {
    const auto legacy5 = PTSLHeaderVersion::legacy(5);
    // Two-digit years count as 20xx: "25.6" behaves like 2025.6 and "24.10" like 2024.10. A minor
    // part that is missing or unreadable, as in "2025", "2025.x" and "2025..7", puts the version
    // below 2025.6.
    const std::pair<std::optional<std::string>, PTSLHeaderVersion> cases[] = {
        {std::nullopt, PTSLHeaderVersion::current()},
        {"", PTSLHeaderVersion::current()},
        {"abc", PTSLHeaderVersion::current()},
        {".6", PTSLHeaderVersion::current()},
        {"2025.6", PTSLHeaderVersion::current()},
        {"2025.12.0", PTSLHeaderVersion::current()},
        {"2030.1", PTSLHeaderVersion::current()},
        {"25.6", PTSLHeaderVersion::current()},
        {"2024.10.1", legacy5},
        {"2025.5", legacy5},
        {"2025", legacy5},
        {"2025.x", legacy5},
        {"24.10", legacy5},
        {"2025..7", legacy5},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(PTSLHeaderVersion::preferred(text), expected) << text.value_or("(absent)");

    // Absent parts take part in equality, so a header without a revision differs from the current
    // one. On the wire the difference is lost, because an absent part is written as 0.
    EXPECT_NE((PTSLHeaderVersion{2025, 10, std::nullopt}), PTSLHeaderVersion::current());
    EXPECT_EQ(PTSLHeaderVersion::legacy(5), (PTSLHeaderVersion{5, std::nullopt, std::nullopt}));
}

TEST(Envelope, RequestHeaderOnTheWire) {
    // legacy(4) has a major number only. Its missing minor and revision go out as 0, and the task
    // number goes out as decimal text.
    const PTSLRequest request{12, PTSLCommand::getTrackList, "", "", PTSLHeaderVersion::legacy(4)};
    const auto header = PTSLEnvelopeMapping::makeHeader(request);
    EXPECT_EQ(header.task_id(), "12");
    EXPECT_EQ(header.command(), 3);
    EXPECT_EQ(header.version(), 4);
    EXPECT_EQ(header.version_minor(), 0);
    EXPECT_EQ(header.version_revision(), 0);
    EXPECT_EQ(header.session_id(), "");
    EXPECT_EQ(header.versioned_request_header_json(), "");

    // A negative task number keeps its sign in the text, and the JSON body is passed on character
    // for character.
    const auto current = PTSLEnvelopeMapping::makeRequest(
        {-7, PTSLCommand::createSession, "id", "{\"a\":1}", PTSLHeaderVersion::current()});
    EXPECT_EQ(current.header().task_id(), "-7");
    EXPECT_EQ(current.header().version_minor(), 10);
    EXPECT_EQ(current.request_body_json(), "{\"a\":1}");
    // CreateSession is number 0, the default, so the command field is not written at all.
    ptsl::RequestHeader parsed;
    // Reading the bytes back shows that the receiver still sees CreateSession, since protobuf
    // fills a field that was not written with zero.
    ASSERT_TRUE(parsed.ParseFromString(current.header().SerializeAsString()));
    EXPECT_EQ(parsed.command(), ptsl::CId_CreateSession);
    // The tag byte is the field number times eight plus the wire type, here 2 * 8 + 0 = 0x10. The
    // search covers every byte of the header, so the values used above must not contain 0x10
    // themselves; a text of sixteen characters would, as its length byte.
    EXPECT_EQ(current.header().SerializeAsString().find('\x10'), std::string::npos); // tag of field 2

    // 2^40 fits the 64-bit version part of the model but no 32-bit number. makeHeader throws
    // instead of sending a truncated version.
    const PTSLRequest tooLarge{1, PTSLCommand::cut, "", "", {std::int64_t{1} << 40, 0, 0}};
    EXPECT_THROW(PTSLEnvelopeMapping::makeHeader(tooLarge), PTSLError);
}

TEST(Envelope, ResponseFromTheWire) {
    ptsl::Response wire;
    wire.set_response_body_json("{}");
    // An empty error text on the wire becomes an absent one, so callers need to test only for
    // presence.
    EXPECT_EQ(PTSLEnvelopeMapping::makeResponse(wire, PTSLCommand::cut).errorJSON, std::nullopt);
    // No header: no status and no host version.
    auto noHeader = PTSLEnvelopeMapping::makeResponse(wire, PTSLCommand::cut);
    EXPECT_EQ(noHeader.status, std::nullopt);
    EXPECT_EQ(noHeader.statusNumber, std::nullopt);
    EXPECT_EQ(noHeader.hostVersion, std::nullopt);

    // Only the empty text counts as absent; a single blank is kept as it stands.
    wire.set_response_error_json(" ");
    // mutable_header creates the header inside wire, which keeps ownership. Later changes through
    // this pointer therefore show up in the next makeResponse.
    auto* header = wire.mutable_header();
    header->set_status(ptsl::TStatus_WaitingForUserInput);
    header->set_version(2025);
    header->set_version_minor(6);
    header->set_version_revision(1);
    auto full = PTSLEnvelopeMapping::makeResponse(wire, PTSLCommand::cut);
    EXPECT_EQ(full.errorJSON, " ");
    EXPECT_EQ(full.status, PTSLTaskStatus::waitingForUserInput);
    EXPECT_EQ(full.hostVersion, (PTSLVersion{2025, 6, 1}));

    // A major version of 0 means no host version at all, even though minor 6 and revision 1 are
    // still set from above.
    header->set_version(0);
    // 9 is no known status. The enum value stays empty while the raw number is kept, so a message
    // can still name it.
    header->set_status(static_cast<ptsl::TaskStatus>(9));
    auto unknown = PTSLEnvelopeMapping::makeResponse(wire, PTSLCommand::cut);
    EXPECT_EQ(unknown.hostVersion, std::nullopt);
    EXPECT_EQ(unknown.status, std::nullopt);
    EXPECT_EQ(unknown.statusNumber, 9);
}

TEST(Envelope, TaskStatusFailures) {
    // Walks the whole enum, so a status added later is expected not to be a failure unless it is
    // listed here. A completed task with a bad response does count as one.
    for (auto status : kadro::allCases<PTSLTaskStatus>()) {
        const bool expected = status == PTSLTaskStatus::failed ||
                              status == PTSLTaskStatus::completedWithBadResponse ||
                              status == PTSLTaskStatus::failedWithBadErrorResponse;
        EXPECT_EQ(isFailure(status), expected) << kadro::enumText(status);
    }
    // 7 is the last number with a meaning. Numbers on either side of the range give an empty
    // result, not a neighbouring status.
    EXPECT_EQ(taskStatusOfWireNumber(7), PTSLTaskStatus::failedWithBadErrorResponse);
    EXPECT_EQ(taskStatusOfWireNumber(8), std::nullopt);
    EXPECT_EQ(taskStatusOfWireNumber(-1), std::nullopt);
}

TEST(Envelope, ErrorTextToEntries) {
    using E = PTSLCommandError;
    // An empty list is a readable answer with no errors. It differs from nullopt, which stands for
    // text that is not a JSON object.
    EXPECT_EQ(PTSLResponseError::decode(R"({"errors": []})"), std::vector<E>{});
    EXPECT_EQ(
        PTSLResponseError::decode(
            R"({"errors": [{"command_error_type": "PT_NoOpenedSession", "command_error_message": "x"}]})"),
        (std::vector<E>{{"PT_NoOpenedSession", "x", std::nullopt}}));
    // Without an "errors" key the object itself is read as the single entry.
    EXPECT_EQ(PTSLResponseError::decode(R"({"command_error_message": "x", "is_warning": true})"),
              (std::vector<E>{{std::nullopt, "x", true}}));
    // By the same rule an empty object yields one entry with nothing set, not zero entries.
    EXPECT_EQ(PTSLResponseError::decode("{}"), std::vector<E>{E{}});
    // A field of the wrong type is dropped, and the entry stays. Null and unknown keys are handled
    // alike, so one odd field does not hide the rest of the error.
    EXPECT_EQ(PTSLResponseError::decode(R"({"errors": [{"is_warning": "yes"}]})"), std::vector<E>{E{}});
    EXPECT_EQ(PTSLResponseError::decode(R"({"errors": [{"is_warning": null, "other": 1}]})"),
              std::vector<E>{E{}});
    for (const char* notAnObject : {"[]", "", "\"text\"", "3", "{broken"})
        EXPECT_EQ(PTSLResponseError::decode(notAnObject), std::nullopt) << notAnObject;
}

TEST(Envelope, VersionOrderAndText) {
    // Parts are compared as numbers: 9 is less than 10, while a comparison as text would put "10"
    // before "9".
    EXPECT_LT((PTSLVersion{2025, 9, 9}), (PTSLVersion{2025, 10, 0}));
    EXPECT_GT((PTSLVersion{2030, 0, 0}), PTSLVersion::current());
    EXPECT_EQ((PTSLVersion{2025, 6, 0}).description(), "PTSL 2025.6.0");
}

TEST(Envelope, ReplyBodiesAreUntrusted) {
    // Builds a response that has only its body set, since decodeBody is the one thing tested here.
    const auto body = [](std::string text) { return PTSLResponse{std::move(text), {}, {}, {}, {}}; };
    // Unknown keys are ignored and a missing revision stays absent, so a host may send more or
    // fewer fields.
    EXPECT_EQ(body(R"({"version": 2025, "version_minor": 6, "x": []})")
                  .decodeBody<PTSLVersionReply>(PTSLCommand::getPTSLVersion),
              (PTSLVersionReply{2025, 6, std::nullopt}));
    // Numbers are not converted: a quoted 2025 and the fraction 1.5 are both refused, as are an
    // empty body and a body that is not an object.
    for (const char* bad : {"", "[1]", "{", R"({"version": "2025"})", R"({"version": 1.5})"}) {
        // EXPECT_THROW would check only the type. Catching by hand also gives access to kind and
        // message, and ADD_FAILURE covers the case where nothing is thrown.
        try {
            body(bad).decodeBody<PTSLVersionReply>(PTSLCommand::getPTSLVersion);
            ADD_FAILURE() << "decoded " << bad;
        } catch (const PTSLError& error) {
            EXPECT_EQ(error.kind(), PTSLError::Kind::commandFailed);
            // rfind with position 0 can match only at the start, so this is a prefix test; the
            // text after the command name is left open.
            EXPECT_EQ(error.message().rfind("Malformed PTSL response body: GetPTSLVersion", 0), 0u)
                << error.message();
        }
    }
}

TEST(Envelope, ErrorEquality) {
    // Equality takes both kind and message: the same text under another kind differs, and so does
    // another text under the same kind.
    EXPECT_EQ(PTSLError::connectionFailed("x"), PTSLError::connectionFailed("x"));
    EXPECT_FALSE(PTSLError::connectionFailed("x") == PTSLError::timeout("x"));
    EXPECT_FALSE(PTSLError::connectionFailed("x") == PTSLError::connectionFailed("y"));
    EXPECT_EQ(PTSLError::notConnected().message(), "Pro Tools is not reachable");
}

TEST(BodyEncoding, TextOfBodies) {
    // No body at all gives empty text, while a body type without fields gives an empty object. The
    // two differ on the wire.
    EXPECT_EQ(GRPCPTSLClient::encodeBody({}), "");
    EXPECT_EQ(GRPCPTSLClient::encodeBody(Empty{}), "{}");
    EXPECT_EQ(GRPCPTSLClient::encodeBody(BodyConnection{"", ""}),
              R"({"application_name":"","company_name":""})");
    // Slashes are escaped as \/ and letters beyond ASCII stay as plain UTF-8.
    EXPECT_EQ(GRPCPTSLClient::encodeBody(BodyConnection{"a/b", "Ünï \"q\""}),
              R"({"application_name":"Ünï \"q\"","company_name":"a\/b"})");
}

namespace {
// The smallest body with a floating-point field, needed to reach values that JSON cannot express.
struct NumberBody {
    double value = 0;
};
// Stands in the same namespace as NumberBody, where argument-dependent lookup finds it for that
// type.
void encodeFields(kadro::KeyedEncoder& e, const NumberBody& b) {
    e("value", b.value);
}
} // namespace

TEST(BodyEncoding, EncoderErrorsPassUnchanged) {
    EXPECT_EQ(GRPCPTSLClient::encodeBody(NumberBody{0.5}), R"({"value":0.5})");
    // JSON has no form for infinity or NaN, and the byte 0xff never occurs in UTF-8. The encoder's
    // own exceptions reach the caller as they are, not wrapped in a PTSLError.
    EXPECT_THROW(GRPCPTSLClient::encodeBody(NumberBody{std::numeric_limits<double>::infinity()}),
                 std::domain_error);
    EXPECT_THROW(GRPCPTSLClient::encodeBody(NumberBody{std::nan("")}), std::domain_error);
    EXPECT_THROW(GRPCPTSLClient::encodeBody(BodyConnection{"\xff", ""}), kadro::Json::type_error);
}

TEST(Vocabulary, GatesAndTokens) {
    using V = PTSLVocabulary;
    // The versions sit on the edges of the gates: 2025.5.99 is just below 2025.6.0, and 2025.10.0
    // is the first to pass the second gate. The absent version stands for a host that did not
    // tell.
    const std::optional<PTSLVersion> absent, v2025_5_99{{2025, 5, 99}}, v2025_6{{2025, 6, 0}},
        v2025_10{{2025, 10, 0}}, v2030{{2030, 0, 0}};
    // An unknown host version is treated like an old one: every gate stays shut and the old tokens
    // are used.
    for (const auto& older : {absent, v2025_5_99}) {
        EXPECT_FALSE(V::hasClipList(older) || V::usesModernTokens(older) || V::hasEvents(older) ||
                     V::hasTrackColors(older) || V::hasDeleteTracks(older));
        EXPECT_EQ(V::exportSessionInfoOutputTypeString(older), "ESI_String");
        EXPECT_EQ(V::exportSessionInfoTextFormatUTF8(older), "UTF8");
        // Field name and value come as a pair because both change at 2025.6; mixing an old name
        // with a new value would match neither form.
        EXPECT_EQ(V::exportSessionInfoTimeField(older),
                  std::make_pair(std::string_view("track_offset_options"), std::string_view("MinSecs")));
        EXPECT_EQ(V::trackFilterSelected(older), "Selected");
        EXPECT_EQ(V::trackFilterAll(older), "All");
    }
    EXPECT_TRUE(V::hasClipList(v2025_6) && V::usesModernTokens(v2025_6) && V::hasEvents(v2025_6));
    // Track colors and track deletion open later than the other gates, at 2025.10.
    EXPECT_FALSE(V::hasTrackColors(v2025_6) || V::hasDeleteTracks(v2025_6));
    EXPECT_EQ(V::exportSessionInfoOutputTypeString(v2025_6), "ESIOType_String");
    EXPECT_EQ(V::exportSessionInfoTextFormatUTF8(v2025_6), "TFFormat_UTF8");
    EXPECT_EQ(V::exportSessionInfoTimeField(v2025_6),
              std::make_pair(std::string_view("location_type"), std::string_view("TLType_MinSecs")));
    EXPECT_EQ(V::trackFilterSelected(v2025_6), "TLFilter_Selected");
    EXPECT_EQ(V::trackFilterAll(v2025_6), "TLFilter_All");
    for (const auto& newer : {v2025_10, v2030})
        EXPECT_TRUE(V::hasClipList(newer) && V::usesModernTokens(newer) && V::hasEvents(newer) &&
                    V::hasTrackColors(newer) && V::hasDeleteTracks(newer));
}

TEST(HeaderCandidates, FromTheCurrentVersion) {
    using H = PTSLHeaderVersion;
    const auto v5 = H::legacy(5), v4 = H::legacy(4), current = H::current();
    // The version asked for comes first, followed by legacy 5, legacy 4 and the current one,
    // leaving out what is already listed. Starting from legacy 4 this gives 4, 5, current.
    EXPECT_EQ(GRPCPTSLClient::registrationCandidates(current), (std::vector<H>{current, v5, v4}));
    EXPECT_EQ(GRPCPTSLClient::registrationCandidates(v5), (std::vector<H>{v5, v4, current}));
    EXPECT_EQ(GRPCPTSLClient::registrationCandidates(v4), (std::vector<H>{v4, v5, current}));
    // Without a revision this header does not equal the current one, so nothing is dropped as a
    // duplicate and four candidates remain.
    const H noRevision{2025, 10, std::nullopt};
    EXPECT_EQ(GRPCPTSLClient::registrationCandidates(noRevision),
              (std::vector<H>{noRevision, v5, v4, current}));
}
