/*
 * Checks a completed result against the rules of its task family; failed and cancelled results
 * have nothing to check and return at once.
 */
#include "NorviQuillonKit/Quillon/PanelTaskResult.h"

#include "NorviQuillonKit/Quillon/QuillonError.h"

#include <cmath>

namespace quillon {

// Returns a reference to this object, which must outlive its use.
const PanelTaskResult& PanelTaskResult::validated(PanelTaskFamily family) const {
    const auto* completed = asCompleted();
    if (!completed) return *this;
    for (const auto& file : completed->files)
        if (!file.isFileURL() || !file.hasAbsolutePath()) throw QuillonError::fileNotAbsolute(file);
    // A present but empty list still counts: it is refused outside dropToFile, and with 2 files it
    // gives transposeCountMismatch(2, 0).
    if (const auto& semitones = completed->transposeSemitones) {
        if (family != PanelTaskFamily::dropToFile) throw QuillonError::transposeUnsupported(family);
        if (semitones->size() != completed->files.size())
            throw QuillonError::transposeCountMismatch(completed->files.size(), semitones->size());
        for (std::size_t i = 0; i < semitones->size(); ++i)
            if (!std::isfinite((*semitones)[i])) throw QuillonError::transposeNotFinite(i);
    }
    return *this;
}

} // namespace quillon
