// Check corrections and verdicts: tables of the rewritten rows and banners, and corpus checks read
// through the AAF library corrected with their own session payloads.
#include "Kadro2PanelUI/Core/AAF/AAFCheckCorrections.h"
#include "Kadro2PanelUI/Core/AAF/AAFCheckVerdict.h"

#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Testing/Corpus.h"
#include "Morvane/Validator/NativeAAFValidator.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>

#include <algorithm>

namespace kadro {
namespace {

using morvane::AAFCheckResult;
using morvane::AAFSessionPayload;
using morvane::CheckEntry;
using morvane::CheckStatus;
using Rate = AAFSessionPayload::Rate;

// The defaults stand for a passing row with filler text, so a test spells out just the fields it
// is about. Explanation and action keep their own defaults.
CheckEntry checkRow(std::string key, CheckStatus status = CheckStatus::pass, std::string value = "v",
               std::string label = "Label") {
    CheckEntry e;
    e.key = std::move(key);
    e.label = std::move(label);
    e.value = std::move(value);
    e.status = status;
    return e;
}

// Keeps the order of the rows, so comparing the result checks their positions as well as which
// rows are there.
std::vector<std::string> checkKeys(const std::vector<CheckEntry>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.key);
    return out;
}

// Tier 1 is present even when all arguments are empty. That differs from a default payload, which
// the tests use for the case without tier 1.
AAFSessionPayload withTier1(std::optional<std::string> start, std::optional<std::string> end = std::nullopt,
                            std::optional<Rate> videoRate = std::nullopt) {
    AAFSessionPayload p;
    p.metadata.tier1 = AAFSessionPayload::Tier1{};
    p.metadata.tier1->start = std::move(start);
    p.metadata.tier1->end = std::move(end);
    p.metadata.tier1->videoRate = std::move(videoRate);
    return p;
}

TEST(AAFCheckCorrections, VideoRateDisplay) {
    // `text` keeps two outcomes apart: nullopt when there is no rate or an empty one, and an empty
    // string when a label has nothing left after clean-up, as with "Drop Frame". In "30 (NDF drop
    // )" the word goes and so does the gap before the bracket.
    struct Case {
        std::optional<Rate> rate;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {Rate{23.976, {}, {}}, "23.976 fps"},
        {Rate{29.97, {}, {}}, "29.97 fps"},
        {Rate{25, {}, {}}, "25 fps"},
        {Rate{24, {}, "23.976 Drop Frame"}, "24 fps"}, // the label only without fps
        {Rate{{}, {}, "29.97 Drop Frame"}, "29.97"},
        {Rate{{}, {}, "29.97 Non-Drop"}, "29.97"},
        {Rate{{}, {}, "30 (NDF drop )"}, "30 (NDF)"},
        {Rate{{}, {}, "Drop Frame"}, ""},
        {Rate{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AAFCheckCorrections::videoRateDisplay(c.rate), c.text);
}

TEST(AAFCheckCorrections, SummaryRowsTakeThePayloadsFacts) {
    AAFCheckResult result;
    // The rows start with values the correction must replace or tidy. The bit depth starts as a
    // failure, so a pass or a warning afterwards can only come from the payload.
    result.summary = {checkRow("frame_rate", CheckStatus::pass, "25/1", "Edit rate"),
                      checkRow("edit_rate_vs_picture", CheckStatus::warn, "25 vs 29.97 Drop Frame )"),
                      checkRow("bit_depth", CheckStatus::fail, "?")};
    struct Case {
        std::optional<std::int64_t> bitDepth;
        CheckStatus status;
        std::string value;
    };
    // Expected grading: 24 passes, 16 and 32 warn, 8 fails. Without a depth in the payload the row
    // keeps both its "?" and its failure.
    for (const auto& c : {Case{24, CheckStatus::pass, "24\u2011bit"}, Case{16, CheckStatus::warn, "16\u2011bit"},
                          Case{32, CheckStatus::warn, "32\u2011bit"}, Case{8, CheckStatus::fail, "8\u2011bit"},
                          Case{std::nullopt, CheckStatus::fail, "?"}}) {
        auto payload = withTier1(std::nullopt, std::nullopt, Rate{23.976, true, {}});
        payload.info.bitDepth = c.bitDepth;
        const auto out = AAFCheckCorrections::applied(result, payload);
        EXPECT_EQ(out.summary[0].label, "Video rate");
        EXPECT_EQ(out.summary[0].value, "23.976 fps");
        // Only the text is cleaned in this row: "25 vs 29.97 Drop Frame )" loses the words and the
        // space before the bracket, while its warning stays.
        EXPECT_EQ(out.summary[1].value, "25 vs 29.97)");
        EXPECT_EQ(out.summary[1].status, CheckStatus::warn);
        EXPECT_EQ(out.summary[2].value, c.value);
        EXPECT_EQ(out.summary[2].status, c.status);
    }
    // A rate that displays as nothing leaves the row as it was.
    const auto blank = AAFCheckCorrections::applied(result, withTier1({}, {}, Rate{{}, {}, "Drop Frame"}));
    // Compares the whole row, so the label must stay "Edit rate" too and not turn into "Video
    // rate" beside an unchanged value.
    EXPECT_EQ(blank.summary[0], result.summary[0]);
}

TEST(AAFCheckCorrections, TimecodeRowsFollowTheCompositionLength) {
    AAFCheckResult result;
    // The old start and end rows sit at the two ends on purpose. They must be dropped and new ones
    // placed right after the composition length, which turns start, length, tracks, end into
    // length, start, end, tracks.
    result.fileInfo = {checkRow("aaf_start"), checkRow("composition_length"), checkRow("tracks"), checkRow("aaf_end")};
    auto out = AAFCheckCorrections::applied(result, withTier1("01:00:00:00", "01:10:00:00"));
    EXPECT_EQ(checkKeys(out.fileInfo), (std::vector<std::string>{"composition_length", "aaf_start", "aaf_end", "tracks"}));
    EXPECT_EQ(out.fileInfo[1].label, "Start TC");
    EXPECT_EQ(out.fileInfo[1].value, "01:00:00:00");
    EXPECT_EQ(out.fileInfo[1].status, CheckStatus::info);
    EXPECT_EQ(out.fileInfo[2].value, "01:10:00:00");

    // With a start and no end, just one row is added, still directly after the length.
    result.fileInfo = {checkRow("tracks"), checkRow("composition_length")};
    EXPECT_EQ(checkKeys(AAFCheckCorrections::applied(result, withTier1("01:00:00:00")).fileInfo),
              (std::vector<std::string>{"tracks", "composition_length", "aaf_start"}));
    // With no composition length to follow, the new row goes to the end of the list.
    result.fileInfo = {checkRow("tracks")};
    EXPECT_EQ(checkKeys(AAFCheckCorrections::applied(result, withTier1({}, "02:00:00:00")).fileInfo),
              (std::vector<std::string>{"tracks", "aaf_end"}));

    // Without tier 1 only the old rows go, and only the bit depth and the rate clean-up apply.
    result.fileInfo = {checkRow("aaf_start"), checkRow("tracks"), checkRow("aaf_end")};
    result.summary = {checkRow("frame_rate", CheckStatus::pass, "25/1")};
    AAFSessionPayload bare;
    const auto plain = AAFCheckCorrections::applied(result, bare);
    EXPECT_EQ(checkKeys(plain.fileInfo), (std::vector<std::string>{"tracks"}));
    // "25/1" holds no drop-frame wording, so the clean-up finds nothing to change and the summary
    // must come back equal.
    EXPECT_EQ(plain.summary, result.summary);
    EXPECT_TRUE(plain.advisory.empty());
}

TEST(AAFCheckCorrections, ZeroStartAddsOneAdvisory) {
    AAFCheckResult result;
    const auto once = AAFCheckCorrections::applied(result, withTier1("00:00:00:00"));
    ASSERT_EQ(once.advisory.size(), 1u);
    EXPECT_EQ(once.advisory[0].key, "start_tc_zero");
    EXPECT_EQ(once.advisory[0].status, CheckStatus::warn);
    // Feeds the corrected result in again: the advisory is already there and must not be added
    // twice, so correcting is repeatable.
    EXPECT_EQ(AAFCheckCorrections::applied(once, withTier1("00:00:00:00")).advisory.size(), 1u);
    EXPECT_TRUE(AAFCheckCorrections::applied(result, withTier1("01:00:00:00")).advisory.empty());
}

TEST(AAFCheckVerdict, LightsAndBanners) {
    struct Case {
        std::vector<CheckEntry> summary;
        std::vector<CheckEntry> advisory;
        AAFCheckVerdict::Light light;
        const char* banner;
    };
    // One failure makes the light fail even beside warnings, and one warning is enough for warn.
    // Failures are counted over summary and advisory together: in the last case one from each
    // gives 2, and the warning becomes the "Plus 1 item" tail. An info row counts among the passed
    // checks, hence "All 2". The single and double cases pin the singular and plural wording.
    const Case cases[] = {
        {{}, {}, AAFCheckVerdict::Light::pass, "All 0 critical checks passed. Safe to import or share."},
        {{checkRow("a"), checkRow("b", CheckStatus::info)}, {}, AAFCheckVerdict::Light::pass,
         "All 2 critical checks passed. Safe to import or share."},
        {{checkRow("a", CheckStatus::fail)}, {}, AAFCheckVerdict::Light::fail,
         "1 critical issue found \u2014 may block clean import."},
        {{checkRow("a", CheckStatus::warn)}, {}, AAFCheckVerdict::Light::warn, "Importable, but 1 item needs review."},
        {{checkRow("a", CheckStatus::warn), checkRow("b", CheckStatus::warn)}, {}, AAFCheckVerdict::Light::warn,
         "Importable, but 2 items need review."},
        {{checkRow("a", CheckStatus::fail), checkRow("w", CheckStatus::warn)}, {checkRow("b", CheckStatus::fail)},
         AAFCheckVerdict::Light::fail,
         "2 critical issues found \u2014 may block clean import. Plus 1 item needing review."},
    };
    for (const auto& c : cases) {
        AAFCheckResult result;
        result.summary = c.summary;
        result.advisory = c.advisory;
        result.fileInfo = {checkRow("x", CheckStatus::fail)}; // never counts
        const AAFCheckVerdict verdict(result);
        EXPECT_EQ(verdict.light, c.light) << c.banner;
        EXPECT_EQ(verdict.bannerText, c.banner);
    }
    // Each list takes summary rows before advisory rows, and issues() puts all failures ahead of
    // all warnings. Severities alternate in the input so that a plain concatenation would give a
    // different order.
    AAFCheckResult mixed;
    mixed.summary = {checkRow("s1", CheckStatus::warn), checkRow("s2", CheckStatus::fail)};
    mixed.advisory = {checkRow("a1", CheckStatus::fail), checkRow("a2", CheckStatus::warn)};
    const AAFCheckVerdict verdict(mixed);
    EXPECT_EQ(checkKeys(verdict.failItems), (std::vector<std::string>{"s2", "a1"}));
    EXPECT_EQ(checkKeys(verdict.warnItems), (std::vector<std::string>{"s1", "a2"}));
    EXPECT_EQ(checkKeys(verdict.issues()), (std::vector<std::string>{"s2", "a1", "s1", "a2"}));
}

// Walks the lookup from first choice to last: the row's own text, a built-in text found by key,
// one found by label, then the row's action, and finally nothing. An empty own text counts as
// absent. Keys match in other spellings as well, such as "Sample_Rate" and "startTimecode".
// Built-in texts are compared by their first letters, so the rest of the wording can change
// without breaking the test.
TEST(AAFCheckVerdict, ExplanationLookup) {
    auto own = checkRow("bit_depth");
    own.explanation = "Own text";
    EXPECT_EQ(AAFCheckVerdict::explanation(own), "Own text");
    auto empty = checkRow("bit_depth");
    empty.explanation = "";
    EXPECT_EQ(AAFCheckVerdict::explanation(empty)->substr(0, 10), "Bit depth ");
    EXPECT_EQ(AAFCheckVerdict::explanation(checkRow("Sample_Rate"))->substr(0, 12), "The standard");
    EXPECT_EQ(AAFCheckVerdict::explanation(checkRow("unknown", CheckStatus::warn, "v", "Track Names"))->substr(0, 10),
              "Tracks wit");
    EXPECT_EQ(AAFCheckVerdict::explanation(checkRow("startTimecode"))->substr(0, 12), "Professional");
    auto action = checkRow("unknown");
    action.action = "Re-export";
    EXPECT_EQ(AAFCheckVerdict::explanation(action), "Re-export");
    // The default label "Label" matches no built-in text either, so nothing is left to return.
    EXPECT_EQ(AAFCheckVerdict::explanation(checkRow("unknown")), std::nullopt);
}

// The check and the session payload of a corpus AAF, read in this process by the AAF library.
struct CorpusCheck {
    AAFCheckResult check;
    AAFSessionPayload payload;
};

// Returns nullopt only when the file does not exist, which leaves the caller to choose between
// skipping and failing. A check that throws is not hidden: the exception comes out of check.get().
std::optional<CorpusCheck> corpusCheck(const char* name) {
    const auto file = testing::corpusDir() / "aaf/libaaf/aaf" / name;
    if (!std::filesystem::exists(file)) return std::nullopt;
    morvane::NativeAAFValidator validator;
    asio::io_context io;
    // The coroutine is queued before io.run(), which would otherwise return at once for lack of
    // work. run() comes back when the check has finished, so get() does not block; calling get()
    // first would wait forever, as nothing else drives the context.
    auto check = asio::co_spawn(io, validator.check(file), asio::use_future);
    io.run();
    return CorpusCheck{check.get(), decode<AAFSessionPayload>(parseJsonText(validator.sessionJSON(file)))};
}

// The pointer leads into `rows`, so the vector must outlive it; a temporary would leave it
// dangling. Null means that no row has the key.
const CheckEntry* checkFind(const std::vector<CheckEntry>& rows, const std::string& key) {
    auto at = std::find_if(rows.begin(), rows.end(), [&](const CheckEntry& e) { return e.key == key; });
    return at == rows.end() ? nullptr : &*at;
}

TEST(AAFCheckCorrections, CorpusChecks) {
    const auto zero = corpusCheck("PR_WAV_Internal.aaf");
    // The first file decides whether the corpus is there at all. Once it is, a missing later file
    // fails the test instead of skipping it.
    if (!zero) GTEST_SKIP() << "the corpus is absent (set KADRO_CORPUS_DIR)";
    const auto once = AAFCheckCorrections::applied(zero->check, zero->payload);
    EXPECT_EQ(std::count_if(once.advisory.begin(), once.advisory.end(),
                            [](const CheckEntry& e) { return e.key == "start_tc_zero"; }),
              1);
    EXPECT_EQ(AAFCheckCorrections::applied(once, zero->payload).advisory.size(), once.advisory.size());
    // Correction drops this row when tier 1 is absent, so the assertion also covers the tier1
    // access in the next line.
    ASSERT_NE(checkFind(once.fileInfo, "aaf_start"), nullptr);
    EXPECT_EQ(checkFind(once.fileInfo, "aaf_start")->value, zero->payload.metadata.tier1->start);

    const auto df = corpusCheck("MC_TC_29.97_DF.aaf");
    ASSERT_TRUE(df);
    const auto dfCorrected = AAFCheckCorrections::applied(df->check, df->payload);
    // The rate is compared only if the check has the row and the payload has a rate. The prefix is
    // enough, because the text may come from the number, as "29.97 fps", or from a cleaned label,
    // as "29.97".
    if (const auto* rate = checkFind(dfCorrected.summary, "frame_rate"); rate && df->payload.metadata.tier1 &&
                                                                     df->payload.metadata.tier1->videoRate) {
        EXPECT_EQ(rate->label, "Video rate");
        EXPECT_EQ(rate->value.substr(0, 5), "29.97");
    }

    // Correction may rewrite summary rows but must not add or remove any, and the overall result
    // must pass through untouched.
    for (const char* name : {"MC_Markers.aaf", "PT_WAV_External.aaf"}) {
        const auto c = corpusCheck(name);
        ASSERT_TRUE(c) << name;
        const auto corrected = AAFCheckCorrections::applied(c->check, c->payload);
        EXPECT_EQ(corrected.summary.size(), c->check.summary.size()) << name;
        EXPECT_EQ(corrected.overall, c->check.overall) << name;
        const AAFCheckVerdict verdict(corrected);
        EXPECT_FALSE(verdict.bannerText.empty()) << name;
    }
}

} // namespace
} // namespace kadro
