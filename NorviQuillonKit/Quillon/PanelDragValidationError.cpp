/*
 * Maps each reason for refusing a clip to one fixed English sentence. The text depends on the
 * stored kind alone, so it can't say which URL, name or rate was at fault.
 */
#include "NorviQuillonKit/Quillon/PanelDragValidationError.h"

namespace quillon {

// Returns string literals, so nothing is allocated under noexcept and the pointer stays valid
// after the exception object is gone.
const char* PanelDragValidationError::what() const noexcept {
    switch (kind_) {
    case Case::urlNotAFileURL:
        return "the clip URL is not a file URL: the host opens the file itself";
    case Case::pathNotAbsolute:
        return "the clip path is relative: the host resolves it from its own working directory";
    // Despite the enumerator's name, the text reports a NUL byte: a C string would end there, so
    // "a\0b" would arrive as "a".
    case Case::pathNotRepresentableAsUTF8:
        return "the clip path contains a NUL byte and would be truncated as a C string";
    case Case::fileMissing:
        return "there is no file at the clip path";
    case Case::fileNotRegular:
        return "the clip path is not a regular file";
    case Case::emptyName:
        return "the clip name is empty and the payload requires one";
    case Case::nameNotRepresentableAsUTF8:
        return "the clip name contains a NUL byte and would be truncated as a C string";
    case Case::invalidSampleRate:
        return "the sample rate must be greater than zero";
    case Case::invalidDuration:
        return "the duration must be finite and greater than zero";
    case Case::invalidTempo:
        return "the tempo must be finite and greater than zero";
    case Case::unsupportedStemFormat:
        return "the stem format is not one the SDK can put in a payload";
    case Case::inexactSampleConversion:
        return "the sample count does not convert to a duration exactly at this rate";
    case Case::instanceIDNotRepresentable:
        return "the plug-in instance identifier is the AAX undefined sentinel";
    }
    // Reached only when kind_ holds a value outside the enumerators.
    return "the clip cannot be dragged";
}

} // namespace quillon
