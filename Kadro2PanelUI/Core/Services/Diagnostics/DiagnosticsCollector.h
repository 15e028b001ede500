#pragma once
// Runs the diagnostics collector shipped in the panel's resources ("collect_diagnostics.sh") and takes
// the archive it made from its report. Blocking: call it off the main thread.
//
// The collector's contract: `/bin/bash <script> --output <folder>` writes one ZIP archive into the
// folder, prints a line "Created: <absolute path ending in .zip>" and exits 0; on failure it exits with
// another status and prints a message for the user. Its standard output and error share one pipe.
#include "Kadro2PanelUI/Core/Errors/PanelError.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

class DiagnosticsCollector {
public:
    static constexpr const char* scriptName = "collect_diagnostics";
    static constexpr const char* scriptExtension = "sh";
    static constexpr const char* shell = "/bin/bash";

    // The archive the collector made in `folder`, found with the script in the panel's resources.
    // Throws PanelError.
    static std::filesystem::path collect(const std::filesystem::path& folder);
    // The same with the given script (none: missing).
    static std::filesystem::path collect(const std::optional<std::filesystem::path>& script,
                                         const std::filesystem::path& folder);

    // The archive a successful report names: the rest of its first line starting "Created: ", unchanged,
    // when it ends in ".zip" and a file is there. Later "Created: " lines are not looked at.
    static std::optional<std::filesystem::path> archiveIn(std::string_view output);
};

} // namespace kadro
