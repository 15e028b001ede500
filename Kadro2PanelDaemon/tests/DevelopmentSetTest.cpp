// The same-family development set: post-like AAFs (see support/DevelopmentSet.h) written from recordings
// of the audio model's training families (never its held-out ones), classified by the daemon program
// with the shipped model. The recordings are extracted under $KADRO_DEVSET_DIR (else /work/devset-data)
// into its x/ folder; absent (as in CI), it skips. It cannot show how moves fare on recordings the model
// never heard: FamilyFoldSetTest does.
#include "Kadro2PanelDaemon/tests/support/DevelopmentSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace kadro::testing {
namespace {

fs::path devsetFolder() {
    const char* env = std::getenv("KADRO_DEVSET_DIR");
    return env && *env ? fs::path(env) : fs::path("/work/devset-data");
}

TEST(DevelopmentSet, ClipsLandInTheirFolderAndMovesHelp) {
    const auto data = devsetFolder();
    if (!fs::is_directory(data / "x"))
        GTEST_SKIP() << "development-set recordings absent (" << (data / "x")
                     << "): extract training packages there with apt-get download and dpkg-deb -x, or set "
                        "KADRO_DEVSET_DIR";
    const auto recordings =
        devset::recordings(data, [](const devset::SourceRule& r) { return r.split == "train"; });
    for (auto c : {ClipCategory::speech, ClipCategory::music, ClipCategory::sfx})
        if (!recordings.contains(c) || recordings.at(c).size() < 3)
            GTEST_SKIP() << "development-set recordings of " << enumText(c) << " too few under " << data;

    DaemonProgram daemon;
    auto scores = devset::classified(daemon, devset::aafs(recordings));
    for (const auto& label : {"uninformative", "editor", "reel"})
        std::cout << scores[label].text(label);
    // On families it was trained on the model's hearing of speech and effects is right far more often than
    // on others, so what these sets show of clips caught off their tracks is printed, not held to: only
    // that moves are right and blind tracks are not made worse.
    for (const auto& label : {"uninformative", "editor", "reel"}) {
        const auto& s = scores[label];
        EXPECT_GE(s.movesRight, 9 * s.movesWrong) << label; // at least 9 moves in 10 right
        EXPECT_TRUE(s.flipped.empty()) << label;
    }
    const auto& blind = scores["uninformative"];
    EXPECT_GE(blind.share(), 0.95);
    EXPECT_LE(100 * blind.movesWrong, blind.clips); // wrong moves on blind tracks: 1 in 100 clips at most
}

} // namespace
} // namespace kadro::testing
