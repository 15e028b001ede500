/*
 * Builds the text of a writer error from its case and payload, and hands all three to the
 * CodedError base.
 */
#include "Morvane/Writing/AAFWriteError.h"

namespace morvane {
namespace {

std::string describe(AAFWriteFailure errorCase, std::int64_t first, std::int64_t second,
                     const std::string& text) {
    using Case = AAFWriteFailure;
    switch (errorCase) {
    // Indexes count from zero, so with 8 audio tracks the highest valid one is 7, and index 8
    // reads "Track index 8 out of range (have 8 audio tracks)".
    case Case::trackIndexOutOfRange:
        return "Track index " + std::to_string(first) + " out of range (have " + std::to_string(second) +
               " audio tracks)";
    case Case::negativeTimecode:
        return "TC shift " + std::to_string(second) + " would make the start timecode negative (" +
               std::to_string(first) + " -> " + std::to_string(first + second) + ")";
    case Case::unwritable:
        return "Cannot write the output AAF: " + text;
    case Case::noComposition:
        return "No composition mob found in the AAF";
    case Case::noTimecode:
        return "No Timecode component found in the composition's timecode slots";
    }
    // Reached only by a value outside the enum. Without a default label, compilers can warn when a
    // new case is not handled.
    return {};
}

} // namespace

AAFWriteError::AAFWriteError(Case kind, Payload payload)
    : CodedError(kind, payload, describe(kind, payload.first, payload.second, payload.text)) {}

} // namespace morvane
