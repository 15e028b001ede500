#pragma once
// Why an AAF could not be read into a session payload.
#include "Morvane/Models/AAFParseError.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace kadro {

class AAFSessionReadingError : public std::exception {
public:
    enum class Case { unreadableFile, unexpectedExport, unreadablePath };

    // The AAF library could not read the file; its error is carried unchanged.
    static AAFSessionReadingError unreadableFile(morvane::AAFParseError error) {
        return AAFSessionReadingError(Case::unreadableFile, std::move(error), {});
    }
    // The file was read but its session export did not decode; `detail` is for the log.
    static AAFSessionReadingError unexpectedExport(std::string detail) {
        return AAFSessionReadingError(Case::unexpectedExport, std::nullopt, std::move(detail));
    }

    // The path is no file that can be read (none given, missing, a folder, not readable); `reason` says
    // which, as a sentence that names the path.
    static AAFSessionReadingError unreadablePath(std::string reason) {
        return AAFSessionReadingError(Case::unreadablePath, std::nullopt, std::move(reason));
    }

    Case errorCase() const noexcept { return case_; }
    // Present exactly for unreadableFile.
    const std::optional<morvane::AAFParseError>& parseError() const noexcept { return parseError_; }
    // The detail of unexpectedExport, the reason of unreadablePath, empty otherwise.
    const std::string& detail() const noexcept { return detail_; }

    // A text for the log.
    const char* what() const noexcept override { return logText_.c_str(); }
    // A text for users: never the parser's own words.
    std::string userMessage() const {
        switch (case_) {
        case Case::unreadablePath: return detail_;
        case Case::unreadableFile: return "The file is not a valid or complete AAF. " + parseError_->userMessage();
        case Case::unexpectedExport: break;
        }
        return "The AAF was read, but its session could not be understood.";
    }

    friend bool operator==(const AAFSessionReadingError& a, const AAFSessionReadingError& b) {
        return a.case_ == b.case_ && a.parseError_ == b.parseError_ && a.detail_ == b.detail_;
    }

private:
    AAFSessionReadingError(Case c, std::optional<morvane::AAFParseError> parseError, std::string detail)
        : case_(c), parseError_(std::move(parseError)), detail_(std::move(detail)),
          logText_(parseError_         ? parseError_->technicalDetail()
                   : c == Case::unreadablePath ? detail_
                                               : "unexpected session export: " + detail_) {}

    Case case_;
    std::optional<morvane::AAFParseError> parseError_;
    std::string detail_;
    std::string logText_;
};

} // namespace kadro
