#pragma once
// Test-only: kadro-host run as a child with the test's environment, its standard error in a file of
// the test's folder, waited for with a generous bound.
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ChildProcess.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace standin::testing {

struct HostProgramRun {
    std::optional<int> exitStatus; // none: killed after the bound; -1: ended by a signal
    std::string errors;

    static HostProgramRun run(const std::filesystem::path& folder, std::vector<std::string> arguments,
                              std::chrono::seconds bound = std::chrono::seconds(120)) {
        const auto err = folder / "kadro-host.err";
        kadro::testing::ChildProcess process(kadro::testing::build::hostProgram, std::move(arguments),
                                             {"/dev/null", err});
        HostProgramRun result;
        result.exitStatus = process.exitStatus(bound);
        process.stop();
        result.errors = kadro::testing::ScratchFolder::contents(err);
        return result;
    }

    bool said(const std::string& text) const { return errors.find(text) != std::string::npos; }
};

} // namespace standin::testing
