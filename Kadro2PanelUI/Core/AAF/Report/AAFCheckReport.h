#pragma once
// The printable form of one AAF file check: every text and list the report pages lay out, and the
// PDF's default file name and folder. Pure.
#include "Morvane/Models/AAFCheckResult.h"

#include <QTimeZone>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace kadro {

struct AAFCheckReport {
    enum class Tone { pass, review, fail, info };

    struct Card {
        Tone tone = Tone::pass;
        std::string headline;
        std::string detail;
        bool operator==(const Card&) const = default;
    };

    struct Columns {
        std::vector<morvane::CheckEntry> left;
        std::vector<morvane::CheckEntry> right;
    };

    std::string fileName;
    std::string stamp;        // "yyyy-MM-dd HH:mm:ss"
    std::string analysedLine; // "Analysed in 12.0 s"
    std::vector<Card> cards;
    std::vector<morvane::CheckEntry> issues; // fails, then warns
    std::vector<morvane::CheckEntry> summary;
    std::vector<morvane::CheckEntry> fileInfo;
    std::string suggestedName;
    std::filesystem::path folder; // the AAF's folder, where the PDF is offered to go; not drawn

    AAFCheckReport() = default;
    // The stamp and the file name follow `timeZone`, in Western digits and the Gregorian calendar.
    AAFCheckReport(const morvane::AAFCheckResult& result, std::string fileName, double checkSeconds,
                   std::chrono::system_clock::time_point date, const QTimeZone& timeZone);

    // The summary in rows of two; an odd count leaves one entry in the last row.
    std::vector<std::vector<morvane::CheckEntry>> summaryRows() const;
    // The first half of the file information (rounded up) on the left, the rest on the right.
    Columns fileInfoColumns() const;
    // The suggested name in the AAF's folder (the name alone without a folder).
    std::filesystem::path suggestedPath() const;

    // "aaf-report-" and the file's stem with every run of other characters than A-Z, a-z, 0-9, ".", "_"
    // and "-" made one "_".
    static std::string safeFileName(const std::string& of);

    bool operator==(const AAFCheckReport&) const = default;

private:
    static std::string format(std::chrono::system_clock::time_point date, const char* pattern, const QTimeZone& zone);
};

} // namespace kadro
