// The stand-in reads every corpus AAF with its own storage reading and arithmetic; the client's library
// reads the same files apart. Both must find the same sound tracks, widths and start, clips covering the
// same stretches of each track (the client joins some clips the import keeps apart), and every fade inside
// a clip (its end a timeline position rounded up, so up to one sample past a clip's truncated length).
#include "StandIns/ProTools/Session/ImportSource.h"
#include "StandIns/ProTools/Session/StandInRefusal.h"
#include "StandIns/ProTools/Session/TimelinePosition.h"

#include "KadroShared/Testing/Corpus.h"
#include "Morvane/Validator/NativeAAFValidator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace standin;

namespace {

using CorpusReadingRange = std::pair<std::int64_t, std::int64_t>;

// The ranges with touching and overlapping ones joined, in order.
std::vector<CorpusReadingRange> corpusReadingRuns(std::vector<CorpusReadingRange> pieces) {
    std::vector<CorpusReadingRange> runs;
    std::sort(pieces.begin(), pieces.end());
    for (const auto& piece : pieces)
        if (!runs.empty() && piece.first <= runs.back().second)
            runs.back().second = std::max(runs.back().second, piece.second);
        else
            runs.push_back(piece);
    return runs;
}

void expectCorpusReadAlike(const std::filesystem::path& file) {
    const auto engine = morvane::NativeAAFValidator::makeEngine(file);
    const auto facts = engine.sessionFacts();
    const auto source = ImportSource::fromAAF(file.string());
    EXPECT_EQ(source.sampleRate, facts.sampleRate);
    EXPECT_EQ(source.timecodeRate.dropFrame, facts.timecodeDropFrame);
    EXPECT_EQ(source.start, TimelinePosition::frameStart(facts.timecodeStartFrames, facts.sampleRate,
                                                         source.timecodeRate));
    std::vector<morvane::AAFClipParser::Track> sound;
    for (auto& track : morvane::NativeAAFValidator::tracks(engine))
        if (!track.isVideo) sound.push_back(std::move(track));
    ASSERT_EQ(source.tracks.size(), sound.size());
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const auto& track = source.tracks[i];
        EXPECT_EQ(track.track.name, sound[i].name);
        EXPECT_EQ(track.track.channels(), std::max<std::int64_t>(sound[i].channelCount, 1)) << track.track.name;
        std::vector<CorpusReadingRange> client, placed;
        for (const auto& clip : sound[i].clips)
            client.emplace_back(clip.startPosition, clip.startPosition + clip.duration);
        for (const auto& clip : track.clips)
            if (clip.channel == 1) placed.emplace_back(clip.start - source.start, clip.end() - source.start);
        EXPECT_EQ(corpusReadingRuns(placed), corpusReadingRuns(client)) << track.track.name;
        for (const auto& fade : track.fades)
            EXPECT_TRUE(std::any_of(client.begin(), client.end(), [&](const CorpusReadingRange& r) {
                return r.first <= fade.start - source.start && fade.end - source.start <= r.second + 1;
            })) << track.track.name << " " << fade.rowName() << " " << fade.start - source.start << "-" << fade.end - source.start << " " << ::testing::PrintToString(client);
    }
}

} // namespace

TEST(CorpusAAFReading, EveryCorpusAAFReadsAsTheClientReadsIt) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto files = kadro::testing::corpusFiles(corpus / "aaf", ".aaf");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        expectCorpusReadAlike(file);
    }
}
