/*
 * Runs the advisory detector over sample AAF files and checks the sentences it returns, then
 * checks two of its static helpers on bytes built in memory. The corpus tests share detect(),
 * which opens a file, hands it to a detector and returns the facts. Expectations look at prefixes
 * or fragments where the text carries file-specific detail, and at whole strings where nothing was
 * found.
 */
#include "Morvane/Domain/AAFAdvisoryDetector.h"

#include "KadroShared/Testing/Corpus.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {

// Calling detect() twice on one detector catches findings that pile up between calls. The mismatch
// is a non-fatal failure, so the first result is still returned and the caller's checks go on.
AAFAdvisoryDetector::Facts detect(const std::filesystem::path& corpus, const std::string& name) {
    AAFAdvisoryDetector detector(CFBFile::open(corpus / "aaf/libaaf/aaf" / name));
    auto facts = detector.detect();
    EXPECT_EQ(detector.detect(), facts) << "a second call starts afresh";
    return facts;
}

// Searching backwards from position 0 can match at the very start and nowhere else, so the rest of
// the string is not scanned. A string shorter than the prefix gives npos and therefore false.
bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

} // namespace

TEST(Advisory, CorpusLevelsPanFadesAndKeyframes) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto levels = detect(corpus, "MC_Audio_Levels.aaf");
    EXPECT_TRUE(startsWith(levels.clipGain, "Applied on ")) << levels.clipGain;
    EXPECT_TRUE(startsWith(levels.levelAutomation, "Detected on ")) << levels.levelAutomation;
    EXPECT_EQ(levels.renderedEffects, "Not detected") << "audio gain is not an effect";

    // Pan automation is not level automation.
    const auto pan = detect(corpus, "MC_Audio_Pan.aaf");
    EXPECT_EQ(pan.levelAutomation, "Not detected");
    EXPECT_EQ(pan.renderedEffects, "Not detected");

    // Fades live inside transitions, and the channel combiner is not an effect.
    const auto fades = detect(corpus, "MC_Fades.aaf");
    EXPECT_EQ(fades.levelAutomation, "Not detected") << fades.levelAutomation;
    EXPECT_EQ(fades.renderedEffects, "Not detected") << fades.renderedEffects;

    const auto keyframes = detect(corpus, "PT_Audio_Levels-noEMCC-noExpTracksAsMultiChannel.aaf");
    EXPECT_TRUE(startsWith(keyframes.levelAutomation, "Detected on ")) << keyframes.levelAutomation;
}

// Speed and time-warp operations are named apart from the rendered effects; an AAF without them says
// nothing of them.
TEST(Advisory, TimeWarpAndSpeedEffectsAreNamed) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto warp = detect(corpus, "MC_Audio_Warp.aaf");
    EXPECT_TRUE(warp.timeWarps.find("Audio Warp") != std::string::npos) << warp.timeWarps;
    EXPECT_TRUE(warp.timeWarps.find("Motion Control") != std::string::npos) << warp.timeWarps;
    // A warp must be reported in one place, so its name may not turn up among the rendered effects
    // as well.
    EXPECT_EQ(warp.renderedEffects.find("Warp"), std::string::npos) << warp.renderedEffects;
    // Absence is an empty string here, unlike the other facts, which say "Not detected".
    EXPECT_EQ(detect(corpus, "MC_Fades.aaf").timeWarps, "");
}

TEST(Advisory, BuiltInOperationNames) {
    // Builds a 16-byte identifier in which the group sits at index 5 and the operation at index 7.
    // The eight bytes not listed are zero by aggregate initialisation.
    auto id = [](std::uint8_t group, std::uint8_t op, std::uint8_t first = 0x01) {
        std::array<std::uint8_t, 16> b{first, 0x01, 0x01, 0x0D, 0, group, 0, op};
        return AUID(std::span<const std::uint8_t>(b));
    };
    EXPECT_EQ(AAFAdvisoryDetector::identifyOperation(id(1, 3)), "MonoAudioGain");
    EXPECT_EQ(AAFAdvisoryDetector::identifyOperation(id(1, 7)), "AudioPan");
    EXPECT_EQ(AAFAdvisoryDetector::identifyOperation(id(2, 2)), "SMPTEVideoWipe");
    // A known group with an unlisted operation number has no name.
    EXPECT_EQ(AAFAdvisoryDetector::identifyOperation(id(1, 9)), std::nullopt);
    // Group and operation match the first case, but the changed first byte is enough to lose the
    // name, so the lookup must compare more than those two numbers.
    EXPECT_EQ(AAFAdvisoryDetector::identifyOperation(id(1, 3, 0x02)), std::nullopt);

    // Little-endian UTF-16 units: the lone surrogate 0xD800 becomes U+FFFD and decoding goes on to
    // 'x', then the zero unit ends the text, so 'z' is not returned.
    const std::uint8_t name[] = {'R', 0, 'e', 0, 0x00, 0xD8, 'x', 0, 0, 0, 'z', 0};
    EXPECT_EQ(AAFAdvisoryDetector::utf16(name), "Re\uFFFDx");
    // One byte is half a unit and yields no character.
    EXPECT_EQ(AAFAdvisoryDetector::utf16(std::span<const std::uint8_t>(name, 1)), "");
}
