// The application command set, its envelope and the request and reply records, as property lists.
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Core/Protocols/PanelRPC.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"
#include "KadroShared/Models/Panel/PanelAccountReply.h"
#include "KadroShared/Models/Panel/PanelAccountRequest.h"
#include "KadroShared/Models/Panel/PanelAnalyticsRequest.h"
#include "KadroShared/Models/Panel/PanelJobStatus.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelSplitRequest.h"
#include "KadroShared/Models/Panel/PanelTemplateReply.h"
#include "KadroShared/Models/Panel/PanelTrust.h"
#include "KadroShared/Models/Panel/PanelUIAction.h"
#include "KadroShared/Testing/PlistlibReader.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace kadro {
namespace {

// A number without a command must give nullopt, not an enum value outside the listed ones.
// Together with the table in the next test this covers 0 to 31, plus two values with the high bit
// set.
TEST(KadroCommand, OpcodesWithoutCommand) {
    for (int raw : {0, 1, 2, 5, 6, 8, 10, 11, 14, 15, 31, 0x81, 255})
        EXPECT_EQ(kadroCommand(static_cast<std::uint8_t>(raw)), std::nullopt) << raw;
}

TEST(KadroCommand, EveryListedOpcodeGivesItsCase) {
    const std::pair<int, KadroCommand> listed[] = {
        {3, KadroCommand::runJob},          {4, KadroCommand::stopJob},
        {7, KadroCommand::readSession},     {9, KadroCommand::checkFile},
        {12, KadroCommand::classify},       {13, KadroCommand::playableCopy},
        {16, KadroCommand::uiAction},       {17, KadroCommand::trust},
        {18, KadroCommand::openSession},    {19, KadroCommand::ensureReady},
        {20, KadroCommand::prepareSplit},   {21, KadroCommand::templateFromSession},
        {22, KadroCommand::templateTracks}, {23, KadroCommand::cancelClassification},
        {24, KadroCommand::currentSession}, {25, KadroCommand::account},
        {26, KadroCommand::analytics},      {27, KadroCommand::jobStatus},
        {28, KadroCommand::cutJob},         {29, KadroCommand::releaseAudio},
        {30, KadroCommand::holdJob}};
    for (const auto& [raw, command] : listed) {
        EXPECT_EQ(kadroCommand(static_cast<std::uint8_t>(raw)), command) << raw;
        // The enum value is the opcode itself, so the mapping has to hold in both directions.
        // Renumbering a case would break this line.
        EXPECT_EQ(static_cast<int>(command), raw);
    }
}

// Wraps a record the way a sender does, which puts it under the key "value".
template <class T> Json envelopeOf(const T& value) {
    return encode(PanelRPC::Encoded<T>{value});
}

// Used by the encoding and the decoding table, so both directions are held to the same record. The
// two optionals are unset, and their keys must be missing from the encoded form.
SplitOutput sampleOutput() {
    return SplitOutput{.id = *Uuid::parse("0F8FAD5B-D9CB-469F-A165-70867728950E"),
                       .filename = "Mix",
                       .target = SplitOutput::Target::currentSession,
                       .existingPath = std::nullopt,
                       .folder = std::nullopt,
                       .categories = {ClipCategory::music, ClipCategory::speech},
                       .importsTemplateTracks = true};
}

// What the sender writes, as Python's plistlib reads it back (checked once for the whole table).
struct EncodeCase {
    const char* name;
    Json encoded;
    // Compared character by character with the line that comes back, so the keys have to stand in
    // alphabetical order and without spaces.
    const char* expected; // JSON text
};

// The rows pin the less obvious forms. An empty optional leaves out the "value" key altogether,
// while an empty list is written as []. An analytics case becomes a key with an empty object, and
// the seconds given as 7 come back as 7.0 because the field stays a real number.
std::vector<EncodeCase> encodeCases() {
    const auto uuid = *Uuid::parse("6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    return {
        {"empty record", envelopeOf(PanelEmpty{}), R"({"value":{}})"},
        {"job status", envelopeOf(PanelJobStatus{true, "Reel 1", true}),
         R"({"value":{"cutJobs":[],"isOrganising":true,"isRunning":true,"sessionName":"Reel 1"}})"},
        {"absent optional", envelopeOf(std::optional<ProToolsSessionIdentity>{}), R"({})"},
        {"present optional", envelopeOf(std::optional(ProToolsSessionIdentity{"A", "/s/A.ptx"})),
         R"({"value":{"name":"A","path":"/s/A.ptx"}})"},
        {"uuid", envelopeOf(uuid), R"({"value":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"})"},
        {"ui action", envelopeOf(PanelUIAction{"color", "", "", 3, false, 7}),
         R"({"value":{"flag":false,"name":"color","number":3,"other":"","seconds":7.0,"text":""}})"},
        {"analytics request", envelopeOf(PanelAnalyticsRequest::panelOpened),
         R"({"value":{"panelOpened":{}}})"},
        {"empty account reply", envelopeOf(PanelAccountReply{}), R"({"value":{}})"},
        {"account reply",
         envelopeOf(PanelAccountReply{PanelAccount{"u1", "a@b.c"}, true, std::nullopt, std::nullopt}),
         R"({"value":{"account":{"email":"a@b.c","userId":"u1"},"needsCode":true}})"},
        {"template reply", envelopeOf(PanelTemplateReply{"/T.ptx", std::vector<TemplateTrack>{}}),
         R"({"value":{"path":"/T.ptx","tracks":[]}})"},
        {"trust", envelopeOf(PanelTrust{true}), R"({"value":{"trusted":true}})"},
        {"split request", envelopeOf(PanelSplitRequest{sampleOutput(), 48000}),
         R"({"value":{"output":{"categories":["music","speech"],"filename":"Mix",)"
         R"("id":"0F8FAD5B-D9CB-469F-A165-70867728950E","importsTemplateTracks":true,"target":"currentSession"},)"
         R"("sampleRate":48000}})"},
        {"outcome", envelopeOf(ImportOutcome{}),
         R"({"value":{"progress":{"steps":[]},"warningDetails":[]}})"},
    };
}

// An independent reader is used so that a mistake shared by this library's own writer and reader
// cannot hide. Where Python is missing the test is skipped, not failed.
TEST(PanelRPC, EncodedValuesAsPythonReadsThem) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "/usr/bin/python3 is not installed";
    const auto cases = encodeCases();
    testing::ScratchFolder folder;
    std::vector<Bytes> bodies;
    for (const auto& c : cases)
        bodies.push_back(plist::toBinary(c.encoded));
    // All bodies go through in one call and the results are matched by position. The count is
    // asserted first, since the loop below would otherwise index past the end.
    const auto lines = testing::plistlibJsonLines(bodies, folder.path());
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(lines[i], cases[i].expected) << cases[i].name;
}

// What the receiver reads from a property list: "" when it decodes and `check` holds, else the error.
template <class T> std::function<std::string(const Json&)> reads(std::function<bool(const T&)> check = {}) {
    // The check is captured by copy because the returned function is stored in the table and
    // outlives this call.
    return [check](const Json& j) -> std::string {
        try {
            // The JSON goes through a binary property list and back first, so the decoder sees
            // what a receiver would get from the bytes and not the parsed JSON itself.
            const auto bytes = plist::toBinary(j);
            const T value = decode<PanelRPC::Decoded<T>>(plist::fromData(bytes)).value;
            // An empty check means that decoding alone is enough. It has to be tested before the
            // call, as calling an empty std::function throws.
            return !check || check(value) ? "" : "decoded to an unexpected value";
        } catch (const DecodingError& e) {
            // A decoding failure becomes text that the table can compare. Other exceptions are not
            // caught here and fail the test that runs the table.
            return e.what();
        }
    };
}

// The reader hides the record type behind a common signature, which lets rows for different
// records share one table.
struct DecodeCase {
    const char* name;
    const char* payload; // JSON text of the property list
    std::function<std::string(const Json&)> read;
    const char* error; // "" when it decodes; else a part of the error text
};

// Has all six keys of the record, so the test that removes them one by one starts from a complete
// action.
Json uiAction() {
    return Json::parse(R"({"name":"frameRate","text":"","other":"","number":0,"flag":false,"seconds":2.5})");
}

// Rows come in pairs around a boundary. An empty record accepts a number as its value but still
// needs the "value" key, whereas an optional without that key is simply unset. A template reply
// keeps missing tracks apart from an empty list. Where an error path is given, its quotes are part
// of the match, as in 'value.extracts'.
std::vector<DecodeCase> decodeCases() {
    return {
        {"empty record from a number", R"({"value":1})", reads<PanelEmpty>(), ""},
        {"empty record without value", R"({})", reads<PanelEmpty>(), "missing required key"},
        {"extra keys ignored", R"({"value":{"path":"/a.aaf","extracts":false},"other":3})",
         reads<PanelPath>([](const PanelPath& p) { return p.path == "/a.aaf" && !p.extracts; }), ""},
        {"path without extracts", R"({"value":{"path":"/a.aaf"}})", reads<PanelPath>(), "'value.extracts'"},
        {"optional absent", R"({"other":1})",
         reads<std::optional<ProToolsSessionIdentity>>([](const auto& v) { return !v.has_value(); }), ""},
        {"optional present", R"({"value":{"name":"A","path":""}})",
         reads<std::optional<ProToolsSessionIdentity>>([](const auto& v) { return v && v->name == "A"; }),
         ""},
        {"template reply without tracks", R"({"value":{"path":"/T.ptx"}})",
         reads<PanelTemplateReply>([](const auto& r) { return !r.tracks; }), ""},
        {"template reply with no tracks", R"({"value":{"path":"/T.ptx","tracks":[]}})",
         reads<PanelTemplateReply>([](const auto& r) { return r.tracks && r.tracks->empty(); }), ""},
        {"account request with only its action", R"({"value":{"action":"signOut"}})",
         reads<PanelAccountRequest>([](const auto& r) {
             // Only the action is set and the whole record is compared, so a missing key that
             // decoded to something other than the default would show.
             PanelAccountRequest expected;
             expected.action = PanelAccountRequest::Action::signOut;
             return r == expected;
         }),
         ""},
        {"account request with an unknown action", R"({"value":{"action":"signInWithApple"}})",
         reads<PanelAccountRequest>(), "unknown value"},
        {"account reply without keys", R"({"value":{}})",
         reads<PanelAccountReply>([](const auto& r) { return r == PanelAccountReply{}; }), ""},
        {"analytics request beside other keys", R"({"value":{"panelOpened":{},"panelClosed":{}}})",
         reads<PanelAnalyticsRequest>(), ""},
        {"analytics request without keys", R"({"value":{}})", reads<PanelAnalyticsRequest>(),
         "Invalid number of keys found, expected one."},
        {"split output without the optionals",
         R"({"value":{"output":{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E",)"
         R"("filename":"Mix","target":"currentSession","categories":["music","speech"],"importsTemplateTracks":true},)"
         R"("sampleRate":48000}})",
         reads<PanelSplitRequest>([](const auto& r) {
             // The payload lacks the two optional keys, and the result must equal the sample in
             // which they are unset.
             return r == PanelSplitRequest{sampleOutput(), 48000};
         }),
         ""},
        {"split output without categories",
         R"({"value":{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E",)"
         R"("filename":"Mix","target":"currentSession","importsTemplateTracks":true}})",
         reads<SplitOutput>(), "'value.categories'"},
        {"split output with another target",
         R"({"value":{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E",)"
         R"("filename":"Mix","target":"elsewhere","categories":[],"importsTemplateTracks":true}})",
         reads<SplitOutput>(), "unknown value"},
        {"outcome without warnings", R"({"value":{"progress":{"steps":[]}}})", reads<ImportOutcome>(),
         "'value.warningDetails'"},
        {"ui action",
         R"({"value":{"name":"frameRate","text":"","other":"","number":0,"flag":false,"seconds":2.5}})",
         reads<PanelUIAction>(
             [](const auto& a) { return a == PanelUIAction{"frameRate", "", "", 0, false, 2.5}; }),
         ""},
    };
}

// Runs each row's reader on its payload and compares the outcome with the row's error text.
TEST(PanelRPC, DecodedValuesFromPropertyLists) {
    for (const auto& c : decodeCases()) {
        const std::string outcome = c.read(Json::parse(c.payload));
        // Success needs its own branch: searching for an empty string succeeds in any text, so a
        // row that should decode would pass even with an error.
        if (std::string(c.error).empty())
            EXPECT_EQ(outcome, "") << c.name;
        else
            EXPECT_NE(outcome.find(c.error), std::string::npos) << c.name << ": " << outcome;
    }
}

TEST(PanelRPC, UIActionMissingAnyOneKeyFails) {
    const Json complete = uiAction();
    // The loop walks one object and erases from a fresh one, because erasing from the object being
    // walked would invalidate the iteration. The walked object is a named variable so that it
    // outlives the loop.
    for (const auto& [key, value] : complete.items()) {
        Json action = uiAction();
        action.erase(key);
        // Any failure will do here, since the text only has to be non-empty.
        EXPECT_NE(reads<PanelUIAction>()(Json{{"value", action}}), "") << key;
    }
}

TEST(PanelRPC, RecordsRoundTrip) {
    // Filled by position, with the last optional left unset. This record makes the full trip
    // through envelope and binary property list, while the outcome below goes through JSON alone.
    const PanelAccountRequest request{
        PanelAccountRequest::Action::signUp, "a@b.c", "pw", "Ada", "L", std::nullopt};
    EXPECT_EQ(
        decode<PanelRPC::Decoded<PanelAccountRequest>>(plist::fromData(plist::toBinary(envelopeOf(request))))
            .value,
        request);
    ImportOutcome outcome;
    outcome.warningDetails = {ImportWarning{"Clip moved", {}}, ImportWarning{"Track renamed", {}}};
    EXPECT_EQ(decode<ImportOutcome>(encode(outcome)), outcome);
    // The plain list takes the message of each warning and keeps their order.
    EXPECT_EQ(outcome.warnings(), (std::vector<std::string>{"Clip moved", "Track renamed"}));
}

} // namespace
} // namespace kadro
