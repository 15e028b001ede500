/*
 * Pins the exact sentences shown for a failed import and the predicates that sort errors by kind.
 * Raw error text goes through humanize, which picks a sentence by the message or the error type
 * and otherwise quotes the message or falls back to a general text. The predicates work on decoded
 * entries or plain strings. Sentences are compared whole, so a reworded one must be changed here
 * too.
 */
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"
#include "NorviProToolsKit/Errors/ProToolsImportErrors.h"

#include <gtest/gtest.h>

using namespace norvi::protools;

namespace {

// Joins the parts without escaping, so the message must already be valid inside a JSON string; a
// quote in it has to arrive as \". Each raw literal ends just after the quote that opens a value
// or begins with the quote that closes it.
std::string errorText(const std::string& type, const std::string& message) {
    return R"({"errors":[{"command_error_type":")" + type + R"(","command_error_message":")" + message +
           R"("}]})";
}

// Starts with the full stop, so it is appended to a sentence that has none yet.
const std::string closeDialog = ". Close any open Pro Tools dialog/window, then try again.";
const std::string notCompleted = "Pro Tools could not complete the import. Make sure no Pro Tools dialog or "
                                 "window is open, then try again.";
const std::string timedOut = "Pro Tools did not respond in time. It usually has a dialog or window open that "
                             "blocks automation — close any open Pro Tools dialog/window and try again.";

} // namespace

TEST(ErrorTexts, HumanizedSentences) {
    // A known phrase in the message wins over the type: PT_HostIsBusy with "ALREADY USED" gives
    // the memory location sentence, not the busy one. Phrases match in any case, but types do not,
    // so "pt_hostisbusy" is unknown and the message gets quoted. A phrase must be complete: "only
    // a memory location" lacks "already used" and is quoted too. A quoted message is trimmed and
    // its line break turned into a blank. With neither a known type nor a message the general
    // sentence remains.
    const std::pair<std::string, std::string> cases[] = {
        {"", notCompleted},
        {errorText("PT_Other", "the Maximum Number of Audio Tracks was reached"),
         "You've reached the maximum number of audio tracks for the current Pro Tools configuration. Free up "
         "tracks or "
         "open a session with available track slots, then try again."},
        {errorText("PT_HostIsBusy", "Memory Location #999 is ALREADY USED"),
         "A Pro Tools memory location used by Norvi is already taken. Clear marker #999 in Pro Tools (or "
         "reopen the "
         "session), then try again."},
        {errorText("PT_Other", "client not connected"),
         "Norvi lost the connection to Pro Tools. Make sure Pro Tools is running with a session open, then "
         "try again."},
        {errorText("PT_CommandTimeout", ""), timedOut},
        {errorText("PT_FileNotFound", "Connection timed out"), timedOut},
        {errorText("PT_HostIsBusy", ""), "Pro Tools is busy. Wait for the current operation to finish, or "
                                         "close any open dialog/window, then try again."},
        {errorText("PT_NoOpenedSession", "x"), std::string(ProToolsImportErrors::noOpenSessionMessage)},
        {errorText("PT_ForbiddenTrackType", ""), "Pro Tools does not allow importing onto this track type. "
                                                 "Check the target track and routing, then try again."},
        {errorText("PT_NoTracksFound", "m"), "The target track could not be found in the Pro Tools session. "
                                             "Refresh the session, then try again."},
        {errorText("CEType_PT_DeprecatedParameterValue", ""),
         "This Pro Tools version does not support the import command Norvi used. Update Pro Tools (or "
         "Norvi), then "
         "try again."},
        {errorText("PT_ResponseLengthExceeded", ""), "Pro Tools returned more data than Norvi can handle. "
                                                     "Import fewer tracks at a time, then try again."},
        {errorText("PT_InvalidParameter", "  bad \\\"track\\\"\\nname  "),
         "Pro Tools rejected an import parameter (bad \"track\" name)" + closeDialog},
        {errorText("PT_InvalidSelection", ""), "Pro Tools rejected an import parameter" + closeDialog},
        {errorText("pt_hostisbusy", "Something Else"),
         "Pro Tools could not complete the import: Something Else" + closeDialog},
        {errorText("PT_Other", "only a memory location"),
         "Pro Tools could not complete the import: only a memory location" + closeDialog},
        // The first type and the first message in the text are read, a warning included.
        {R"({"errors":[{"command_error_type":"PT_NoSelection","is_warning":true},)"
         R"({"command_error_type":"PT_HostIsBusy","command_error_message":"first"},{"command_error_message":"second"}]})",
         "Nothing was available to import. Check your selection and tracks, then try again."},
        {"not json at all", notCompleted},
    };
    for (const auto& [text, sentence] : cases)
        EXPECT_EQ(ProToolsImportErrors::humanize(text), sentence) << text;

    // The first occurrence in the text wins, and later entries are not looked at.
    EXPECT_EQ(ProToolsImportErrors::field(
                  R"({"errors":[{"command_error_message":"first"},{"command_error_message":"second"}]})",
                  "command_error_message"),
              "first");
    // A value whose closing quote is missing yields empty text, not the part read so far.
    EXPECT_EQ(
        ProToolsImportErrors::field(R"({"command_error_message" : "unterminated)", "command_error_message"),
        "");
}

TEST(ErrorTexts, NoOpenSessionSentence) {
    // The sentence is recognized by exact comparison: one extra blank or a change of case breaks
    // the match. Code that passes it on must leave it unaltered.
    EXPECT_TRUE(ProToolsImportErrors::isNoOpenSession(ProToolsImportErrors::noOpenSessionMessage));
    EXPECT_FALSE(
        ProToolsImportErrors::isNoOpenSession(std::string(ProToolsImportErrors::noOpenSessionMessage) + " "));
    EXPECT_FALSE(ProToolsImportErrors::isNoOpenSession(
        "no pro tools session is open. open or create a session, then try again."));
}

TEST(ErrorTexts, DuplicateUniqueIdentifierFile) {
    // The name is what stands between the last slash or colon and the phrase, which matches in any
    // case. "Audio Files/Dialog/take 3.wav" gives "take 3.wav"; after "Import failed:" the blank
    // stays in front of the name. An empty name means the phrase was found with nothing before it,
    // while nullopt means there was no such phrase.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Audio Files/Dialog/take 3.wav has the same unique identifier as another file", "take 3.wav"},
        {"Import failed: take.wav HAS THE SAME UNIQUE IDENTIFIER", " take.wav"},
        {"nothing to see", std::nullopt},
        {"has the same unique identifier as x", ""},
    };
    for (const auto& [text, file] : cases)
        EXPECT_EQ(ProToolsImportErrors::duplicateUniqueIdentifierFile(text), file) << text;
}

TEST(ErrorClassification, ListPredicates) {
    using E = PTSLCommandError;
    using C = GRPCPTSLClient;
    // No entries, or an entry with no type and no message, must match none of the predicates.
    const std::vector<E> none, withoutFields{E{}};
    for (const auto& list : {none, withoutFields})
        EXPECT_FALSE(C::isProtocolVersionMismatch(list) || C::isUnregisteredConnection(list) ||
                     C::isNoOpenSession(list));

    // The type is searched for a part in any case, and an entry marked as a warning still counts.
    EXPECT_TRUE(C::isProtocolVersionMismatch({E{"x_sdk_versionmismatch_y", std::nullopt, true}}));
    EXPECT_TRUE(C::isNoOpenSession({E{"xPT_NoOpenedSessionY", std::nullopt, std::nullopt}}));
    // This predicate also accepts a part of the type, but unlike the version mismatch it minds
    // upper and lower case.
    EXPECT_FALSE(C::isNoOpenSession({E{"pt_noopenedsession", std::nullopt, std::nullopt}}));
    // Here the message is searched and the type is not: the same word as a type, with another
    // message, does not count.
    EXPECT_TRUE(
        C::isUnregisteredConnection({E{std::nullopt, "call registerconnection first", std::nullopt}}));
    EXPECT_FALSE(C::isUnregisteredConnection({E{"RegisterConnection", "other", std::nullopt}}));

    // An entry is non-fatal when it is marked as a warning or has a PT_Info type. The info entry
    // shows that the type is enough even with the flag at false, and the type minds case. With
    // neither field set an entry counts as fatal.
    const E fatal{}, warning{std::nullopt, std::nullopt, true}, info{"PT_InfoSomething", std::nullopt, false},
        infoWrongCase{"pt_infosomething", std::nullopt, false};
    EXPECT_FALSE(fatal.isNonFatal());
    EXPECT_TRUE(warning.isNonFatal());
    EXPECT_TRUE(info.isNonFatal());
    EXPECT_FALSE(infoWrongCase.isNonFatal());
}

TEST(ErrorClassification, TransientConnectionFailures) {
    // Matches a part of the text in any case, but only the spelling with two l's: "cancelled" is
    // transient, "canceled" is not. A host that cannot be reached is not transient either.
    const std::pair<const char*, bool> cases[] = {
        {"TOOMANYWAITERS", true},
        {"the call was cancelled by the client", true},
        {"Call Cancelled", true},
        {"CANCELLED", true},
        {"the call was canceled", false},
        {"", false},
        {"failed to connect to all addresses", false},
    };
    for (const auto& [text, transient] : cases)
        EXPECT_EQ(GRPCPTSLClient::isTransient(text), transient) << text;
}
