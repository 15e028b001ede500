/*
 * Checks the value types of a panel task, from the request through progress to the result, without
 * running a task. Bad input is refused by throwing, so several tests are tables that pair an input
 * with its exact error text, and errorText turns a throw into a string that a row can compare.
 * Accepted values are also sent through kadro::encode and kadro::decode and must come back equal.
 * The texts matter beyond these types: the adapter tests expect several of them word for word in
 * the failure handed to the plug-in.
 */
#include "NorviQuillonKit/Quillon/PanelDropToFileRequest.h"
#include "NorviQuillonKit/Quillon/PanelDropToHostRequest.h"
#include "NorviQuillonKit/Quillon/PanelDropToTimelineRequest.h"
#include "NorviQuillonKit/Quillon/PanelDropToTrackRequest.h"
#include "NorviQuillonKit/Quillon/PanelTaskProgress.h"
#include "NorviQuillonKit/Quillon/PanelTaskResult.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"

#include "KadroShared/Core/Coding/DecodingError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quillon;
using Base = PanelHostEditMode::Base;
using Policy = PanelHostEditMode::UnknownModifierPolicy;

namespace {

// Runs f and returns the text of what it threw. A call that throws nothing gives "(no error)",
// which the tables below compare with when a row's expected text is empty. An exception not
// derived from std::exception passes through and fails the test.
template <class F> std::string errorText(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// A valid mode without modifiers, shared by the request tests so that an error there comes from
// the field under test.
const PanelHostEditMode slip(Base::slip, false, false, false);

} // namespace

// The four known codes differ in their last byte alone: 0x54, 0x4C, 0x48 and 0x46. With 0x58 in
// that place the lookup gives nullopt instead of throwing.
TEST(PanelTaskRecords, FamiliesAreTheHostsFourCharacterCodes) {
    EXPECT_EQ(panelTaskFamily(0x41586454), PanelTaskFamily::dropToTrack);
    EXPECT_EQ(panelTaskFamily(0x4158644C), PanelTaskFamily::dropToTimeline);
    EXPECT_EQ(panelTaskFamily(0x41586448), PanelTaskFamily::dropToHost);
    EXPECT_EQ(panelTaskFamily(0x41586446), PanelTaskFamily::dropToFile);
    EXPECT_EQ(panelTaskFamily(0x41586458), std::nullopt);
}

TEST(PanelTaskRecords, EditModesDecodeFromTheirRawValue) {
    // The low 16 bits of raw hold the base and the high 16 bits the modifiers. 0x20003 is base 3
    // (spot) with modifier 0x2 (relative). In 0xFFFF0000 the modifiers are 0xFFFF; the three known
    // ones take 0x7, which leaves 0xFFF8 as unknown bits.
    struct Case {
        std::uint32_t raw;
        Policy policy;
        Base base;
        bool override_, relative, grid;
        std::uint16_t unknown;
    };
    for (const auto& c : std::vector<Case>{
             {0x70004, Policy::reject, Base::grid, true, true, true, 0},
             {0x80001, Policy::preserve, Base::slip, false, false, false, 0x8},
             {0x20003, Policy::reject, Base::spot, false, true, false, 0},
             {0xFFFF0000, Policy::preserve, Base::unknown, true, true, true, 0xFFF8},
         }) {
        SCOPED_TRACE(c.raw);
        const PanelHostEditMode mode(c.raw, c.policy);
        EXPECT_EQ(mode.base, c.base);
        EXPECT_EQ(mode.isOverride, c.override_);
        EXPECT_EQ(mode.isRelative, c.relative);
        EXPECT_EQ(mode.snapsToGrid, c.grid);
        EXPECT_EQ(mode.unknownModifierBits, c.unknown);
        // Holds for the preserve rows as well: unknown bits must survive, or 0x80001 would come
        // back as 0x1.
        EXPECT_EQ(mode.rawValue(), c.raw);
        // Decoding is given no policy, yet the rows with unknown modifiers must round trip too, so
        // the encoded form has to accept bits that Policy::reject would refuse.
        EXPECT_EQ(kadro::decode<PanelHostEditMode>(kadro::encode(mode)), mode);
    }
    // The base is compared without the modifiers: 0x70004 and 4 are both grid, though their raw
    // values differ.
    EXPECT_TRUE(PanelHostEditMode(0x70004, Policy::reject).hasSameBase(PanelHostEditMode(4, Policy::reject)));
}

// The policy governs modifiers, not the base: 0x5 is refused under both policies with the same
// text. For 0x80001 the base is fine, and reject names just the unknown bits, 0x8. Numbers are
// written in lower-case hex without padding.
TEST(PanelTaskRecords, EditModesOutsideTheGrammarAreRefused) {
    struct Case {
        std::uint32_t raw;
        Policy policy;
        std::string text;
    };
    for (const auto& c : std::vector<Case>{
             {0x5, Policy::preserve, "unsupported host edit mode base 0x5"},
             {0x5, Policy::reject, "unsupported host edit mode base 0x5"},
             {0xA, Policy::preserve, "unsupported host edit mode base 0xa"},
             {0x80001, Policy::reject, "unknown host edit mode modifiers 0x8"},
         }) {
        EXPECT_EQ(errorText([&] { PanelHostEditMode(c.raw, c.policy); }), c.text);
    }
}

// A request is checked while it is constructed, and the first broken field decides the error.
// Empty drag data and a missing directory are valid; a NUL byte is refused in each text field
// tried here.
TEST(PanelTaskRecords, RequestChecksStopAtTheFirstBrokenField) {
    using Tracks = std::vector<PanelTrackTarget>;
    // The explicit length keeps all three bytes; built from the literal alone, the string would
    // end at the NUL and hold just "a".
    const std::string nul("a\0b", 3);
    struct Case {
        std::string name;
        std::function<void()> make;
        std::string text; // empty: accepted
    };
    // Directory errors begin with the URL's scheme and leave out its path, so a relative file URL
    // reads "file is not ..." and an empty scheme is written as "no scheme".
    const std::vector<Case> cases{
        {"no tracks", [] { PanelDropToTrackRequest({}, slip, 0, ""); }, "the task named no target track"},
        {"empty first, NUL second",
         [&] {
             // Both targets are bad. The error names index 0, which shows that targets are checked
             // in list order.
             PanelDropToTrackRequest(Tracks{{"", 1}, {nul, 1}}, slip, 0, "");
         },
         "track identifier 0 is empty"},
        {"NUL second",
         [&] {
             PanelDropToTrackRequest(Tracks{{"A", 1}, {nul, 1}}, slip, 0, "");
         },
         "track_id contains a NUL byte"},
        {"NUL drag data on track",
         [&] {
             // The negative third argument is not what gets refused; the round trip test below
             // builds a request with -3.
             PanelDropToTrackRequest(Tracks{{"A", 1}}, slip, -5, nul);
         },
         "drag_data contains a NUL byte"},
        {"empty drag data", [] { PanelDropToTimelineRequest(slip, 0, ""); }, ""},
        {"NUL drag data on host", [&] { PanelDropToHostRequest(slip, nul); },
         "drag_data contains a NUL byte"},
        {"web directory", [] { PanelDropToFileRequest(PanelURL("https", "//example.com/x"), ""); },
         "https is not an absolute file directory"},
        {"relative directory", [] { PanelDropToFileRequest(PanelURL::file("rel/dir"), ""); },
         "file is not an absolute file directory"},
        {"no scheme", [] { PanelDropToFileRequest(PanelURL("", "/x"), ""); },
         "no scheme is not an absolute file directory"},
        {"NUL directory", [&] { PanelDropToFileRequest(PanelURL::file("/a" + nul), ""); },
         "file_directory contains a NUL byte"},
        {"no directory", [] { PanelDropToFileRequest(std::nullopt, "x"); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorText(c.make), c.text.empty() ? "(no error)" : c.text);
    }
    try {
        // The index in the error is that of the bad target, here 1, and the error is compared as a
        // value instead of by its text.
        PanelDropToTrackRequest(Tracks{{"A", 1}, {"", 1}}, slip, 0, "");
        // FAIL() returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL();
    } catch (const QuillonError& e) {
        EXPECT_EQ(e, QuillonError::emptyTrackIdentifier(1));
    }
}

TEST(PanelTaskRecords, RequestsRoundTripTheirKeyedForm) {
    // The preserve policy is needed because 0x80001 carries the unknown modifier 0x8, which reject
    // would refuse.
    const PanelDropToTrackRequest track({{"T1", 0x10002}}, PanelHostEditMode(0x80001, Policy::preserve), -3,
                                        "payload");
    const auto json = kadro::encode(track);
    EXPECT_EQ(json.at("tracks").at(0).at("stemFormatRawValue"), 0x10002);
    EXPECT_EQ(json.at("hostEditMode"), 0x80001);
    EXPECT_EQ(kadro::decode<PanelDropToTrackRequest>(json), track);

    const PanelDropToFileRequest noDirectory(std::nullopt, "d");
    // A missing directory leaves its key out of the JSON altogether; it is not written as null.
    EXPECT_FALSE(kadro::encode(noDirectory).contains("directoryURL"));
    const PanelDropToFileRequest file(PanelURL::file("/tmp/out"), "d");
    EXPECT_EQ(kadro::decode<PanelDropToFileRequest>(kadro::encode(file)), file);

    // Decoding applies the constructor's rules: an empty track list gives the same kind of error
    // as building such a request. Once dragData is missing too, DecodingError wins although the
    // list is still empty, so the keys must be read before the rules are applied.
    auto broken = json;
    broken["tracks"] = kadro::Json::array();
    EXPECT_THROW(kadro::decode<PanelDropToTrackRequest>(broken), QuillonError);
    broken.erase("dragData");
    EXPECT_THROW(kadro::decode<PanelDropToTrackRequest>(broken), kadro::DecodingError);
}

// A result can be built with any content; validated() then judges it for one family and throws on
// the first broken rule. Semitone values are refused for dropToTrack, and for dropToFile they must
// be finite and match the files in number.
TEST(PanelTaskRecords, ResultsAreCheckedForTheirFamily) {
    const auto a = PanelURL::file("/a.wav"), b = PanelURL::file("/b.wav");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string name;
        PanelTaskResult result;
        PanelTaskFamily family;
        std::string text;
    };
    // Indexes in the texts count from 0, so {1, nan} reports value 1. A completed result without
    // files passes, and so does a failed one.
    const std::vector<Case> cases{
        {"empty", PanelTaskResult::completed({}), PanelTaskFamily::dropToHost, ""},
        {"semitones on track", PanelTaskResult::completed({a}, std::vector<float>{1}),
         PanelTaskFamily::dropToTrack, "dropToTrack has no transpose_semitones result field"},
        {"count", PanelTaskResult::completed({a, b}, std::vector<float>{1}), PanelTaskFamily::dropToFile,
         "1 semitone values for 2 files"},
        {"not finite", PanelTaskResult::completed({a, b}, std::vector<float>{1, nan}),
         PanelTaskFamily::dropToFile, "semitone value 1 is not finite"},
        {"web file", PanelTaskResult::completed({a, *PanelURL::parse("https://x.org/f.wav")}),
         PanelTaskFamily::dropToFile, "a result file is not an absolute file path"},
        {"relative file", PanelTaskResult::completed({PanelURL::file("f.wav")}), PanelTaskFamily::dropToTrack,
         "a result file is not an absolute file path"},
        {"failed passes", PanelTaskResult::failed(PanelTaskFailure(PanelTaskFailure::Code::ioFailure, "x")),
         PanelTaskFamily::dropToFile, ""},
        {"semitones on file", PanelTaskResult::completed({a, b}, std::vector<float>{-2, 0.5}),
         PanelTaskFamily::dropToFile, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorText([&] { c.result.validated(c.family); }), c.text.empty() ? "(no error)" : c.text);
    }
}

// Messages are limited to 512 bytes, and the cut never splits a user-visible character. 200
// characters of 4 bytes are cut to 128, exactly 512 bytes. Clusters of 11 bytes stop at 46, which
// is 506 bytes, because a 47th would make 517.
TEST(PanelTaskRecords, FailureMessagesAreCutAtWholeCharacters) {
    const std::string fourByte = "\xF0\x9F\x8E\xB5"; // one scalar of 4 bytes
    const std::string family =
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"; // man ZWJ woman: 11 bytes, one character
    // Sixty clusters, 660 bytes, enough to pass the limit.
    std::string fourHundredFamilies;
    for (int i = 0; i < 60; ++i)
        fourHundredFamilies += family;
    struct Case {
        std::string name;
        std::string message;
        std::size_t bytes;
    };
    std::string repeated;
    for (int i = 0; i < 200; ++i)
        repeated += fourByte;
    // The NUL row has 515 bytes. Its NULs go before the limit is applied, so all 512 letters stay.
    const std::vector<Case> cases{
        {"600 letters", std::string(600, 'a'), 512},
        {"4-byte characters", repeated, 512},
        {"clusters of 11 bytes", fourHundredFamilies, 46 * 11},
        {"NUL removed first", std::string(512, 'b') + std::string(3, '\0'), 512},
        {"short", "short", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PanelTaskFailure failure(PanelTaskFailure::Code::ioFailure, c.message);
        EXPECT_EQ(failure.message().size(), c.bytes);
        // The kept text must be a plain prefix, so no ellipsis or other mark of the cut may be
        // added.
        EXPECT_EQ(failure.message(), c.message.substr(0, c.bytes));
    }
    // A NUL inside the text is dropped and what follows it is kept; the message does not end
    // there.
    EXPECT_EQ(PanelTaskFailure(PanelTaskFailure::Code::ioFailure, std::string("a\0b", 3)).message(), "ab");
    EXPECT_EQ(PanelTaskFailure::unsupported(PanelTaskFamily::dropToHost).message(),
              "task family dropToHost is not implemented by this panel");

    const PanelTaskFailure failure(PanelTaskFailure::Code::handlerUnavailable, "gone");
    EXPECT_EQ(kadro::decode<PanelTaskFailure>(kadro::encode(failure)), failure);
    // Code numbers outside the known set, here 0 and 7, fail to decode instead of becoming an
    // invalid enum value.
    for (int code : {0, 7})
        EXPECT_THROW(kadro::decode<PanelTaskFailure>(kadro::Json{{"code", code}, {"message", ""}}),
                     kadro::DecodingError);
}

// Progress is encoded as a bare number, not as an object. Out-of-range input makes decode throw,
// while make() reports it through an empty return value.
TEST(PanelTaskRecords, ProgressDecodesOnlyWithinZeroToOne) {
    EXPECT_EQ(kadro::decode<PanelTaskProgress>(kadro::Json(0.25)).fraction(), 0.25);
    try {
        kadro::decode<PanelTaskProgress>(kadro::Json(1.5));
        FAIL();
    } catch (const kadro::DecodingError& e) {
        EXPECT_EQ(e.problem(), "progress 1.5 is outside 0...1");
    }
    // NaN must be refused explicitly or by a check that fails on it, since comparisons with NaN
    // are false. Negative zero equals zero and is in range.
    EXPECT_FALSE(PanelTaskProgress::make(std::nan("")));
    EXPECT_TRUE(PanelTaskProgress::make(-0.0));
}
