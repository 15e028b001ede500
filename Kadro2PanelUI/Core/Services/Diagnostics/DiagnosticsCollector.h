#pragma once
// Runs the diagnostics collector shipped in the panel's resources ("collect_diagnostics.sh") and takes
// the archive it made from its report. Blocking: call it off the main thread.
//
// The collector's contract: `/bin/bash <script> --output <folder>` writes one ZIP archive into the
// folder, prints a line "Created: <absolute path ending in .zip>" and exits 0; on failure it exits with
// another status and prints a message for the user. Its standard output and error share one pipe.
#include <cstdint>
#include <exception>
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

    class Error : public std::exception {
    public:
        enum class Case {
            missing,      // the collector is not in the resources (code 1)
            failed,       // non-zero exit, or no archive in the report (code: the exit status)
            launchFailed, // the shell could not start (code: the system's error number)
        };
        static constexpr const char* domain = "Kadro.Diagnostics";

        Error(Case kind, std::int32_t code, std::string description)
            : kind_(kind), code_(code), description_(std::move(description)) {}
        static Error missing();
        // The whole output, or "The diagnostics collector failed." when there is none.
        static Error failed(std::int32_t status, const std::string& output);

        Case kind() const noexcept { return kind_; }
        std::int32_t code() const noexcept { return code_; }
        const std::string& description() const noexcept { return description_; }
        const char* what() const noexcept override { return description_.c_str(); }
        friend bool operator==(const Error& a, const Error& b) {
            return a.kind_ == b.kind_ && a.code_ == b.code_ && a.description_ == b.description_;
        }

    private:
        Case kind_;
        std::int32_t code_;
        std::string description_;
    };

    // The archive the collector made in `folder`, found with the script in the panel's resources.
    // Throws Error.
    static std::filesystem::path collect(const std::filesystem::path& folder);
    // The same with the given script (none: missing).
    static std::filesystem::path collect(const std::optional<std::filesystem::path>& script,
                                         const std::filesystem::path& folder);

    // The archive a successful report names: the rest of its first line starting "Created: ", unchanged,
    // when it ends in ".zip" and a file is there. Later "Created: " lines are not looked at.
    static std::optional<std::filesystem::path> archiveIn(std::string_view output);
};

} // namespace kadro
