#pragma once
// Why an AAF could not be read into a session payload.
#include "KadroShared/Core/AAF/AAFParseError.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace kadro {

class AAFSessionReadingError : public std::exception {
public:
    enum class Case { unreadableFile, unexpectedExport };

    // The AAF library could not read the file; its error is carried unchanged.
    static AAFSessionReadingError unreadableFile(kadro::AAFParseError error) {
        return AAFSessionReadingError(Case::unreadableFile, std::move(error), {});
    }
    // The file was read but its session export did not decode; `detail` is for the log.
    static AAFSessionReadingError unexpectedExport(std::string detail) {
        return AAFSessionReadingError(Case::unexpectedExport, std::nullopt, std::move(detail));
    }

    Case errorCase() const noexcept { return case_; }
    // Present exactly for unreadableFile.
    const std::optional<kadro::AAFParseError>& parseError() const noexcept { return parseError_; }
    // The detail of unexpectedExport, empty otherwise.
    const std::string& detail() const noexcept { return detail_; }

    // A text for the log; what users see is chosen by the caller.
    const char* what() const noexcept override { return logText_.c_str(); }

    friend bool operator==(const AAFSessionReadingError& a, const AAFSessionReadingError& b) {
        return a.case_ == b.case_ && a.parseError_ == b.parseError_ && a.detail_ == b.detail_;
    }

private:
    AAFSessionReadingError(Case c, std::optional<kadro::AAFParseError> parseError, std::string detail)
        : case_(c), parseError_(std::move(parseError)), detail_(std::move(detail)),
          logText_(parseError_ ? parseError_->technicalDetail() : "unexpected session export: " + detail_) {}

    Case case_;
    std::optional<kadro::AAFParseError> parseError_;
    std::string detail_;
    std::string logText_;
};

} // namespace kadro
