/*
 * Turns a failure kind, plus the system error number for a failed start, into the text that a
 * PanelHelperError keeps for its lifetime.
 */
#include "NorviQuillonKit/Quillon/PanelHelperError.h"

namespace quillon {

namespace {
// Only spawnFailed uses errorNumber: 2 gives "the helper could not be started (errno 2)". The
// other kinds ignore it.
std::string describe(PanelHelperError::Case kind, std::int32_t errorNumber) {
    using Case = PanelHelperError::Case;
    switch (kind) {
    case Case::spawnFailed:
        return "the helper could not be started (errno " + std::to_string(errorNumber) + ")";
    case Case::invalidBundle:
        return "the helper is not a valid application bundle";
    case Case::bundleIdentifierMismatch:
        return "the helper carries an unexpected bundle identifier";
    case Case::executableMissing:
        return "the helper has no executable";
    case Case::executableNotRegular:
        return "the helper executable is not a regular file";
    case Case::executableNotExecutable:
        return "the helper executable is not executable";
    case Case::pathOutsideContainer:
        return "the helper path is outside its declared container";
    case Case::codeSignatureRejected:
        return "the helper signature did not satisfy the policy in force";
    case Case::copyFailed:
        return "the helper could not be copied into its container";
    }
    // Reached only for a value outside the enumerators.
    return "the helper failed";
}
} // namespace

// The text is built here, where allocating may throw, so that what() only has to return it.
PanelHelperError::PanelHelperError(Case kind, std::int32_t errorNumber)
    : kind_(kind), errorNumber_(errorNumber), text_(describe(kind, errorNumber)) {}

} // namespace quillon
