#pragma once
// Test-only: the real daemon installed and started by the panel's client from a helper bundle laid out
// in a scratch folder, with HOME and the XDG folders inside that folder.
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"

#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kadro::testing {

// The helper bundle as the plug-in ships it, laid out in `folder`: the daemon and the Info.plist its
// build writes beside it.
inline std::filesystem::path layOutDaemonBundle(const std::filesystem::path& folder) {
    const std::filesystem::path program = build::daemonProgram;
    const auto bundle = folder / "shipped" / "Kadro Extension.app";
    std::filesystem::create_directories(bundle);
    std::filesystem::copy_file(program, bundle / program.filename());
    std::filesystem::copy_file(program.parent_path() / "Info.plist", bundle / "Info.plist");
    return bundle;
}

// A client configuration that installs and starts the daemon from a bundle laid out in `folder` on its
// first request.
inline KadroPanelClient::Configuration laidOutDaemonConfiguration(const std::filesystem::path& folder) {
    KadroPanelClient::Configuration configuration;
    configuration.additionalSourceBundles = {layOutDaemonBundle(folder)};
    return configuration;
}

class LaidOutDaemonTest : public ::testing::Test {
protected:
    // A client that installs and starts the daemon from a bundle laid out here on its first request.
    KadroPanelClient::Configuration laidOutConfiguration() const { return laidOutDaemonConfiguration(folder.path()); }

    // The daemon's log file so far, for failure messages.
    std::string daemonLog() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path(), ec))
            if (entry.path().filename() == "kadro.log") return ScratchFolder::contents(entry.path());
        return "(no daemon log)";
    }

    ScratchFolder folder;
    ScopedEnvironment home{"HOME", folder.path().c_str()};
    ScopedEnvironment data{"XDG_DATA_HOME", (folder / "support").c_str()};
    ScopedEnvironment temporary{"TMPDIR", folder.path().c_str()};
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", nullptr};
    ScopedEnvironment idle{"KADRO_IDLE_TIMEOUT_S", "2"};
};

// The same over the corpus's AAFs; skipped when the corpus is absent.
class LaidOutCorpusDaemonTest : public LaidOutDaemonTest {
protected:
    void SetUp() override {
        if (corpusDir().empty()) GTEST_SKIP() << "the corpus is absent (set KADRO_CORPUS_DIR)";
    }

    const std::filesystem::path corpusAAFs = corpusDir() / "aaf/libaaf/aaf";
};

} // namespace kadro::testing
