// The fades a session-data import brings in from corpus AAFs, against what an independent reader's dump
// of the files lists (Morvane/tests/aaf_fades_view.py): Logic's export holds none on its "clip fades"
// and "clip crossfades" tracks, so none land; the fades tracks of a Premiere export land with all of them.
#include "StandIns/ProTools/Session/ImportSource.h"

#include "KadroShared/Testing/Corpus.h"

#include <gtest/gtest.h>

#include <map>

using namespace standin;

namespace {

// Fades on the first channel of each track.
std::map<std::string, std::size_t> fadesPerTrack(const ImportSource& source) {
    std::map<std::string, std::size_t> out;
    for (const auto& track : source.tracks) {
        auto& count = out[track.track.name];
        for (const auto& fade : track.fades)
            count += fade.channel == 1;
    }
    return out;
}

TEST(CorpusFadesImport, FadesLandAsTheFilesHoldThem) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto dir = corpus / "aaf" / "libaaf" / "aaf";
    const auto logic = fadesPerTrack(ImportSource::fromAAF((dir / "LogicPro 10.7.4.5614.AAF").string()));
    ASSERT_EQ(logic.size(), 10u);
    for (const auto& [name, count] : logic)
        EXPECT_EQ(count, 0u) << name;
    EXPECT_TRUE(logic.contains("Audio 1 - red track color - clip fades -L"));

    const auto premiere = fadesPerTrack(ImportSource::fromAAF((dir / "PR_Fades.aaf").string()));
    EXPECT_EQ(premiere.at("Audio 1"), 9u);
    EXPECT_EQ(premiere.at("Audio 2"), 9u);
}

} // namespace
