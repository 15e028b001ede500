#pragma once
// The panel's own failures: each case of PanelFailure with the values it carries and the text the user
// sees.
#include "KadroShared/Core/Utils/CodedError.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace kadro {

enum class PanelFailure {
    failed, // a failure that carries only its message
    // the account state's own checks
    invalidEmail,
    shortPassword,
    googleUnavailable,
    // the diagnostics collector
    collectorMissing,      // not in the resources (code 1)
    collectorFailed,       // non-zero exit, or no archive in the report (code: the exit status)
    collectorLaunchFailed, // the shell could not start (code: the system's error number)
    // the log archive
    archiverFailed,             // the tool ended with a non-zero status (or never ended)
    destinationNotAFile,        // a folder or another non-file is at the destination
    destinationInsideLogFolder, // the archive would be written into the folder it archives
};

// The collector's code or the archiving tool's status (-1 when it was killed at its time-out), the
// tool's standard error as UTF-8 text, and the destination of the archive cases.
struct PanelFailureValues {
    std::int32_t code = 0;
    std::string message;
    std::filesystem::path destination;
    bool operator==(const PanelFailureValues&) const = default;
};

class PanelError : public CodedError<PanelFailure, PanelFailureValues> {
public:
    // The domain of the collector cases' codes.
    static constexpr const char* collectorDomain = "Kadro.Diagnostics";

    // `failed` with its message.
    explicit PanelError(const std::string& message) : CodedError(Case::failed, message) {}
    // One of the account cases, with its text.
    explicit PanelError(Case kind) : CodedError(kind, descriptionOf(kind)) {}
    // A collector case with its code and description.
    PanelError(Case kind, std::int32_t code, const std::string& description)
        : CodedError(kind, PanelFailureValues{code, {}, {}}, description) {}

    static PanelError collectorMissing();
    // The whole output, or "The diagnostics collector failed." when there is none.
    static PanelError collectorFailed(std::int32_t status, const std::string& output);
    static PanelError collectorLaunchFailed(int error);
    static PanelError archiverFailed(std::int32_t status, std::string message);
    static PanelError destinationNotAFile(std::filesystem::path destination);
    static PanelError destinationInsideLogFolder(std::filesystem::path destination);

    std::int32_t code() const noexcept { return payload().code; }
    std::int32_t status() const noexcept { return payload().code; }
    const std::string& message() const noexcept { return payload().message; }
    const std::filesystem::path& destination() const noexcept { return payload().destination; }
    std::string description() const { return what(); }

    // The text of an account case; empty for the others.
    static const char* descriptionOf(Case kind);

private:
    using CodedError::CodedError;
};

} // namespace kadro
