/*
 * Builds each result error with its message; counts, index and family survive only inside that
 * text, while a bad file's URL is kept beside it.
 */
#include "NorviQuillonKit/Quillon/PanelTaskResultError.h"

namespace quillon {

PanelTaskResultError PanelTaskResultError::fileNotAbsolute(PanelURL url) {
    // The text is the same for every URL, so url_ is what tells two of these errors apart.
    PanelTaskResultError error(Case::fileNotAbsolute, "a result file is not an absolute file path");
    error.url_ = std::move(url);
    return error;
}

// The text reverses the parameter order: files 2 and semitones 3 read "3 semitone values for 2
// files".
PanelTaskResultError PanelTaskResultError::transposeCountMismatch(std::size_t files, std::size_t semitones) {
    return {Case::transposeCountMismatch,
            std::to_string(semitones) + " semitone values for " + std::to_string(files) + " files"};
}

PanelTaskResultError PanelTaskResultError::transposeNotFinite(std::size_t index) {
    return {Case::transposeNotFinite, "semitone value " + std::to_string(index) + " is not finite"};
}

PanelTaskResultError PanelTaskResultError::transposeUnsupported(PanelTaskFamily family) {
    return {Case::transposeUnsupported,
            std::string(caseName(family)) + " has no transpose_semitones result field"};
}

} // namespace quillon
