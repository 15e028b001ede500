#pragma once
// Why an AAF could not be read into a session payload, or its renamed copy could not be written.
#include "KadroShared/Core/Utils/CodedError.h"
#include "Morvane/Models/AAFParseError.h"

#include <optional>
#include <string>
#include <utility>

namespace kadro {

enum class AAFSessionReadingFailure {
    unreadableFile,
    unexpectedExport,
    unreadablePath,
    timecodeNotShifted,
    extractionFolderUnusable
};

struct AAFSessionReadingValues {
    std::optional<morvane::AAFParseError> parseError; // present exactly for unreadableFile
    std::string detail; // unexpectedExport's detail, unreadablePath's and extractionFolderUnusable's reason
    bool operator==(const AAFSessionReadingValues&) const = default;
};

// The text is for the log.
class AAFSessionReadingError : public CodedError<AAFSessionReadingFailure, AAFSessionReadingValues> {
public:
    // The AAF library could not read the file; its error is carried unchanged.
    static AAFSessionReadingError unreadableFile(morvane::AAFParseError error) {
        const std::string text = error.technicalDetail();
        return AAFSessionReadingError(Case::unreadableFile, {std::move(error), {}}, text);
    }
    // The file was read but its session export did not decode; `detail` is for the log.
    static AAFSessionReadingError unexpectedExport(const std::string& detail) {
        return AAFSessionReadingError(Case::unexpectedExport, {std::nullopt, detail},
                                      "unexpected session export: " + detail);
    }
    // The path is no file that can be read (none given, missing, a folder, not readable); `reason` says
    // which, as a sentence that names the path.
    static AAFSessionReadingError unreadablePath(const std::string& reason) {
        return AAFSessionReadingError(Case::unreadablePath, {std::nullopt, reason}, reason);
    }

    // The folder the audio was to be extracted into cannot be made or written; `reason` is a sentence
    // for the user that names it.
    static AAFSessionReadingError extractionFolderUnusable(const std::string& reason) {
        return AAFSessionReadingError(Case::extractionFolderUnusable, {std::nullopt, reason}, reason);
    }
    // A copy was to shift its timecode and the writer moved no timecode component.
    static AAFSessionReadingError timecodeNotShifted() {
        return AAFSessionReadingError(Case::timecodeNotShifted, {}, "timecodeNotShifted");
    }

    const std::optional<morvane::AAFParseError>& parseError() const noexcept { return payload().parseError; }
    const std::string& detail() const noexcept { return payload().detail; }

    // A text for users: never the parser's own words.
    std::string userMessage() const {
        switch (kind()) {
        case Case::unreadablePath:
        case Case::extractionFolderUnusable: return detail();
        case Case::unreadableFile:
            return "The file is not a valid or complete AAF. " + parseError()->userMessage();
        case Case::timecodeNotShifted: return what();
        case Case::unexpectedExport: break;
        }
        return "The AAF was read, but its session could not be understood.";
    }

private:
    using CodedError::CodedError;
};

} // namespace kadro
