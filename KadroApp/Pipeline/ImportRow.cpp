/*
 * Maps each progress row to two fixed texts, its title and the detail shown while it is pending.
 * Both functions return views of string literals, which stay valid for the whole run, and a new
 * row needs a case in each of them.
 */
#include "KadroApp/Pipeline/ImportRow.h"

namespace kadro {

std::string_view title(ImportRow row) {
    switch (row) {
    case ImportRow::preparingTracks: return "Preparing tracks";
    case ImportRow::importing: return "Importing";
    case ImportRow::applyingMovements: return "Applying movements";
    case ImportRow::combiningStereo: return "Combining stereo";
    case ImportRow::coloringTracks: return "Coloring tracks";
    case ImportRow::exportingSession: return "Exporting session";
    case ImportRow::matchingTemplate: return "Matching template";
    case ImportRow::applyingNames: return "Applying names";
    case ImportRow::importingAAFs: return "Importing AAF";
    case ImportRow::cleaningUpTracks: return "Cleaning up tracks";
    }
    // Reached only by a value outside the enumerators; without a default label a compiler can
    // point out a row that has no case.
    return {};
}

std::string_view pendingDetail(ImportRow row) {
    switch (row) {
    case ImportRow::preparingTracks: return "Matching tracks to Pro Tools session";
    // The two import rows have different titles but share this detail.
    case ImportRow::importing:
    case ImportRow::importingAAFs: return "Importing AAF session data into Pro Tools";
    case ImportRow::applyingMovements: return "Moving clips to target tracks";
    case ImportRow::combiningStereo: return "Merging L/R mono pairs into stereo tracks";
    case ImportRow::coloringTracks: return "Coloring tracks in Pro Tools";
    case ImportRow::exportingSession: return "Zipping the session folder to the export destination";
    case ImportRow::matchingTemplate: return "Duplicating template tracks and routing clips";
    case ImportRow::applyingNames: return "Renaming tracks with naming style";
    case ImportRow::cleaningUpTracks: return "Removing out-of-scope tracks and reordering";
    }
    return {};
}

} // namespace kadro
