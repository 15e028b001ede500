/*
 * Builds the message of a load error from its case name and status number.
 */
#include "NorviEditorEngine/Core/Audio/AudioFileLoadingError.h"

namespace norvi::editor {
namespace {

const char* caseName(AudioFileLoadingFailure c) {
    switch (c) {
    case AudioFileLoadingFailure::couldNotOpen: return "couldNotOpen";
    case AudioFileLoadingFailure::couldNotReadFormat: return "couldNotReadFormat";
    case AudioFileLoadingFailure::couldNotSetClientFormat: return "couldNotSetClientFormat";
    case AudioFileLoadingFailure::couldNotReadLength: return "couldNotReadLength";
    case AudioFileLoadingFailure::readFailed: return "readFailed";
    }
    // Reached only by a value outside the enumeration; a new case needs its own line above, or
    // it's reported as unknown.
    return "unknown";
}

} // namespace

// couldNotOpen with status 2 reads "AudioFileLoadingError.couldNotOpen(2)".
AudioFileLoadingError::AudioFileLoadingError(Case kind, std::int32_t status)
    : CodedError(kind, status,
                 std::string("AudioFileLoadingError.") + caseName(kind) + "(" + std::to_string(status) + ")") {}

} // namespace norvi::editor
