/*
 * Compares the clips of a payload with the files on disk and words the difference as a warning.
 * of() gathers the clips without audio and asks reasons() for the cause when writes failed;
 * writeRefusal() gives the caller a system error to raise instead when nothing at all came out.
 * The wording of system errors is left to the function passed in.
 */
#include "KadroApp/AAF/ExtractionShortfallReport.h"

#include "KadroShared/Core/Utils/NumberText.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace kadro {

namespace fs = std::filesystem;

namespace {

fs::filesystem_error errorOf(const morvane::AAFSessionPayload::WriteFailure& failure) {
    return fs::filesystem_error("cannot write", failure.file,
                                std::error_code(failure.errorNumber, std::generic_category()));
}

} // namespace

bool ExtractionShortfallReport::holdsAudio(const morvane::AAFSessionPayload::Clip& clip) {
    // No path, an empty path, a file whose size cannot be read and a file of zero bytes all count
    // as no audio.
    if (!clip.extractedEssencePath || clip.extractedEssencePath->empty()) return false;
    std::error_code error;
    const auto size = fs::file_size(*clip.extractedEssencePath, error);
    return !error && size > 0;
}

std::string ExtractionShortfallReport::reasons(const morvane::AAFSessionPayload& payload,
                                               const FolderProblem& folderProblem) {
    std::vector<std::string> said;
    for (const auto& failure : payload.writeFailures) {
        // A damaged stream is named first, even if an error number is set as well. Zero means the
        // system gave no error, so the blame falls on the conversion.
        const std::string why = failure.damagedStream      ? "their audio in the AAF is damaged"
                                : failure.errorNumber != 0 ? folderProblem(errorOf(failure))
                                                           : "the conversion of their media wrote no audio";
        // Fifty clips that failed on one full disk give the same text fifty times; it is said
        // once.
        if (std::find(said.begin(), said.end(), why) == said.end()) said.push_back(why);
    }
    std::string text;
    for (const auto& why : said)
        text += (text.empty() ? "" : "; ") + why;
    return text;
}

std::optional<morvane::AAFSessionPayload::ExtractionShortfall>
ExtractionShortfallReport::of(const morvane::AAFSessionPayload& payload, const FolderProblem& folderProblem) {
    std::vector<std::string> missing;
    std::size_t all = 0;
    for (const auto& track : payload.tracks)
        for (const auto& clip : track.clips) {
            ++all;
            if (!holdsAudio(clip)) missing.push_back(clip.name);
        }
    const bool failed = !payload.writeFailures.empty();
    // With 12 of 12 clips missing and no failed write there is no warning, but a single failed
    // write brings it back. A payload without clips also ends here, as nothing is missing.
    if (missing.empty() || (missing.size() == all && !failed)) return std::nullopt;
    std::string names;
    // Ten missing clips give eight quoted names and then " and 2 more".
    for (std::size_t i = 0; i < missing.size() && i < namedInMessage; ++i)
        names += (i ? ", " : "") + ("\"" + missing[i] + "\"");
    if (missing.size() > namedInMessage)
        names += " and " + std::to_string(missing.size() - namedInMessage) + " more";
    const std::string why = failed ? reasons(payload, folderProblem) : "their media could not be found or read";
    std::string message = "The audio of " + decimalText(missing.size()) + " of " +
                          countText(all, "clip", "clips") + " was not extracted: " + why +
                          ". Classification and waveforms leave them out: " + names + ".";
    return morvane::AAFSessionPayload::ExtractionShortfall{std::move(message), std::move(missing)};
}

std::optional<fs::filesystem_error> ExtractionShortfallReport::writeRefusal(const morvane::AAFSessionPayload& payload) {
    // Failures without an error number are passed over, since they would make an error that says
    // success.
    for (const auto& failure : payload.writeFailures)
        if (failure.errorNumber != 0) return errorOf(failure);
    return std::nullopt;
}

} // namespace kadro
