#include "NorviEditorEngine/Core/Audio/AudioFileLoadingError.h"

namespace norvi::editor {
namespace {

const char* caseName(AudioFileLoadingError::Case c) {
    switch (c) {
    case AudioFileLoadingError::Case::couldNotOpen: return "couldNotOpen";
    case AudioFileLoadingError::Case::couldNotReadFormat: return "couldNotReadFormat";
    case AudioFileLoadingError::Case::couldNotSetClientFormat: return "couldNotSetClientFormat";
    case AudioFileLoadingError::Case::couldNotReadLength: return "couldNotReadLength";
    case AudioFileLoadingError::Case::readFailed: return "readFailed";
    }
    return "unknown";
}

} // namespace

AudioFileLoadingError::AudioFileLoadingError(Case errorCase, std::int32_t status)
    : case_(errorCase), status_(status),
      description_(std::string("AudioFileLoadingError.") + caseName(errorCase) + "(" + std::to_string(status) + ")") {}

} // namespace norvi::editor
