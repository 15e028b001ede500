// The fades this reader finds against an independent reader's dump of the same files (its own walk of
// the property streams over python3-olefile): fade ins, fade outs and cross fades on every track of
// the corpus AAFs that carry or claim fades, and of the crossfades fixture.
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/RequiredTool.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "Morvane/tests/OlefileOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace morvane {
namespace {

namespace fs = std::filesystem;

struct Fade {
    std::string kind;                // "fade in", "fade out", "cross fade"
    std::int64_t start = 0, end = 0; // samples
    bool operator<(const Fade& o) const {
        return std::tie(start, kind, end) < std::tie(o.start, o.kind, o.end);
    }
};
using FadesBySlot = std::map<std::int64_t, std::vector<Fade>>;

void PrintTo(const Fade& f, std::ostream* os) {
    *os << f.kind << " [" << f.start << ", " << f.end << ")";
}

// The oracle's fades per slot, its edit units turned to samples (truncated, as the timeline is read).
FadesBySlot oracleFades(const nlohmann::json& view, std::int64_t sampleRate) {
    if (view.contains("error")) throw std::runtime_error(view["error"].get<std::string>());
    FadesBySlot out;
    for (const auto& slot : view["slots"]) {
        const auto numerator = slot["editRate"][0].get<std::int64_t>();
        const auto denominator = slot["editRate"][1].get<std::int64_t>();
        const bool samples = std::abs(double(numerator) / double(denominator) - double(sampleRate)) < 1;
        const auto scaled = [&](std::int64_t units) {
            return samples ? units : units * sampleRate * denominator / numerator;
        };
        auto& fades = out[slot["slotID"].get<std::int64_t>()];
        for (const auto& f : slot["fades"])
            fades.push_back({f["kind"].get<std::string>(), scaled(f["start"].get<std::int64_t>()),
                             scaled(f["end"].get<std::int64_t>())});
        std::sort(fades.begin(), fades.end());
    }
    return out;
}

// This reader's fades per slot: each clip's fade in and fade out, and a cross fade over the overlap
// of each joined piece with the one before it.
FadesBySlot readerFades(const std::vector<AAFClipParser::Track>& tracks) {
    FadesBySlot out;
    for (const auto& track : tracks) {
        auto& fades = out[track.slotID];
        for (const auto& clip : track.clips) {
            const auto end = clip.startPosition + clip.duration;
            if (clip.fadeIn > 0)
                fades.push_back({"fade in", clip.startPosition, clip.startPosition + clip.fadeIn});
            if (clip.fadeOut > 0) fades.push_back({"fade out", end - clip.fadeOut, end});
            if (!clip.mergedOverlaps || !clip.mergedClipRanges) continue;
            std::int64_t pieceEnd = clip.startPosition + clip.mergedClipRanges->front().second;
            for (std::size_t k = 1; k < clip.mergedClipRanges->size(); ++k) {
                const auto overlap = k - 1 < clip.mergedOverlaps->size() ? (*clip.mergedOverlaps)[k - 1] : 0;
                const auto pieceStart = pieceEnd - overlap;
                if (overlap > 0) fades.push_back({"cross fade", pieceStart, pieceEnd});
                pieceEnd = pieceStart + (*clip.mergedClipRanges)[k].second;
            }
        }
        std::sort(fades.begin(), fades.end());
    }
    return out;
}

// Each slot the oracle lists holds the same fades here, within a sample of rounding; a slot this
// reader makes no track of must have none.
void expectSameFades(const fs::path& aaf, const nlohmann::json& view, std::size_t& fadesSeen) {
    SCOPED_TRACE(aaf.filename().string());
    const auto engine = NativeAAFValidator::makeEngine(aaf);
    const auto ours = readerFades(NativeAAFValidator::tracks(engine));
    for (const auto& [slot, expected] : oracleFades(view, engine.sessionFacts().sampleRate)) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        fadesSeen += expected.size();
        const auto found = ours.find(slot);
        const auto& got = found == ours.end() ? std::vector<Fade>{} : found->second;
        ASSERT_EQ(got.size(), expected.size())
            << ::testing::PrintToString(got) << " against " << ::testing::PrintToString(expected);
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, expected[i].kind) << i;
            EXPECT_NEAR(got[i].start, expected[i].start, 1) << i;
            EXPECT_NEAR(got[i].end, expected[i].end, 1) << i;
        }
    }
}

TEST(FadesOracle, CorpusFadesMatchTheIndependentReader) {
    KADRO_REQUIRE_CORPUS(corpus);
    KADRO_REQUIRE_TOOLS("/usr/bin/python3", "/usr/lib/python3/dist-packages/olefile");
    const auto dir = corpus / "aaf" / "libaaf" / "aaf";
    const std::vector<fs::path> files{dir / "LogicPro 10.7.4.5614.AAF", dir / "PR_Fades.aaf",
                                      dir / "MC_Fades.aaf", dir / "Resolve 17.4.6.aaf",
                                      dir / "Resolve 18.5.aaf"};
    const auto views = testing::olefileViews(files, false, "aaf_fades_view.py");
    ASSERT_EQ(views.size(), files.size());
    std::size_t fadesSeen = 0;
    for (std::size_t i = 0; i < files.size(); ++i)
        expectSameFades(files[i], views[i], fadesSeen);
    EXPECT_GT(fadesSeen, 40u) << "the oracle found too few fades to compare";
}

// Logic's export keeps neither transitions nor fade lengths on its "clip fades" and "clip crossfades"
// tracks (only empty gain envelopes): 0 fades is what the file holds.
TEST(FadesOracle, LogicExportHoldsNoFades) {
    KADRO_REQUIRE_CORPUS(corpus);
    KADRO_REQUIRE_TOOLS("/usr/bin/python3", "/usr/lib/python3/dist-packages/olefile");
    const auto aaf = corpus / "aaf" / "libaaf" / "aaf" / "LogicPro 10.7.4.5614.AAF";
    const auto view = testing::olefileViews({aaf}, false, "aaf_fades_view.py").at(0);
    ASSERT_EQ(view["slots"].size(), 10u);
    std::vector<std::string> fadeTracks;
    for (const auto& slot : view["slots"]) {
        EXPECT_TRUE(slot["fades"].empty()) << slot["name"];
        if (slot["name"].get<std::string>().find("clip") != std::string::npos)
            fadeTracks.push_back(slot["name"].get<std::string>());
    }
    EXPECT_GE(fadeTracks.size(), 4u) << "the fade tracks are no longer in the dump";
    // Abutting clips are joined without an overlap: a cut, not a cross fade.
    for (const auto& track : NativeAAFValidator::tracks(NativeAAFValidator::makeEngine(aaf)))
        for (const auto& clip : track.clips) {
            EXPECT_EQ(clip.fadeIn, 0) << track.name;
            EXPECT_EQ(clip.fadeOut, 0) << track.name;
            for (const auto overlap : clip.mergedOverlaps.value_or(std::vector<std::int64_t>{}))
                EXPECT_EQ(overlap, 0) << track.name;
        }
}

TEST(FadesOracle, FixtureFadesMatchTheIndependentReader) {
    KADRO_REQUIRE_TOOLS("/usr/bin/python3", "/usr/lib/python3/dist-packages/olefile");
    kadro::testing::ScratchFolder scratch;
    const auto fixture =
        fixtures::FixtureWriter::write(fixtures::PipelineFixtures::crossfades(), scratch.path());
    const auto view = testing::olefileViews({fixture.aaf}, false, "aaf_fades_view.py").at(0);
    std::size_t fadesSeen = 0;
    expectSameFades(fixture.aaf, view, fadesSeen);
    std::size_t sidecarFades = 0;
    for (const auto& track : fixture.sidecar.tracks)
        sidecarFades += track.fades.size();
    EXPECT_EQ(fadesSeen, sidecarFades);
    EXPECT_GT(fadesSeen, 0u);
}

} // namespace
} // namespace morvane
