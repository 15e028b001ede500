/*
 * Describes why installing or starting the helper failed, as a kind, an error number and a ready
 * text. Callers create errors through the static functions, because the constructor is private;
 * this keeps a nonzero error number to spawnFailed.
 */
#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace quillon {

// Why the helper application could not be installed or started.
class PanelHelperError : public std::exception {
public:
    // A new case needs a static function here and a sentence in describe(), or it can't be created
    // by callers or reads only "the helper failed".
    enum class Case {
        spawnFailed,
        invalidBundle,
        bundleIdentifierMismatch,
        executableMissing,
        executableNotRegular,
        executableNotExecutable,
        pathOutsideContainer,
        codeSignatureRejected,
        copyFailed,
    };

    // The system refused to start a process; carries its error number.
    static PanelHelperError spawnFailed(std::int32_t errorNumber) {
        return PanelHelperError(Case::spawnFailed, errorNumber);
    }
    static PanelHelperError invalidBundle() { return PanelHelperError(Case::invalidBundle); }
    static PanelHelperError bundleIdentifierMismatch() {
        return PanelHelperError(Case::bundleIdentifierMismatch);
    }
    static PanelHelperError executableMissing() { return PanelHelperError(Case::executableMissing); }
    static PanelHelperError executableNotRegular() { return PanelHelperError(Case::executableNotRegular); }
    static PanelHelperError executableNotExecutable() {
        return PanelHelperError(Case::executableNotExecutable);
    }
    static PanelHelperError pathOutsideContainer() { return PanelHelperError(Case::pathOutsideContainer); }
    static PanelHelperError codeSignatureRejected() { return PanelHelperError(Case::codeSignatureRejected); }
    static PanelHelperError copyFailed() { return PanelHelperError(Case::copyFailed); }

    Case kind() const { return kind_; }
    // The error number of `spawnFailed`, 0 otherwise.
    std::int32_t errorNumber() const { return errorNumber_; }
    // The fixed lower-case description, e.g. "the helper has no executable".
    const std::string& description() const { return text_; }
    // The pointer belongs to this object, so copy the text if it must outlive the exception.
    const char* what() const noexcept override { return text_.c_str(); }

    // Leaves out the text, which follows from the other two fields. spawnFailed(2) and
    // spawnFailed(13) differ.
    friend bool operator==(const PanelHelperError& a, const PanelHelperError& b) {
        return a.kind_ == b.kind_ && a.errorNumber_ == b.errorNumber_;
    }

private:
    // The default of 0 serves the kinds that have no system error number.
    explicit PanelHelperError(Case kind, std::int32_t errorNumber = 0);

    Case kind_;
    std::int32_t errorNumber_;
    std::string text_;
};

} // namespace quillon
