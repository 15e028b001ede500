/*
 * Builds the panel's failures, pairing a case with the values it carries and the text the user
 * reads. The factories compose that text when the error is created, so a reader of the error only
 * fetches stored values. The collector cases pass through the constructor that takes a code and a
 * description, while the archive cases fill the payload themselves because they also carry a
 * message or a destination.
 */
#include "Kadro2PanelUI/Core/Errors/PanelError.h"

#include <cstring>

namespace kadro {

namespace fs = std::filesystem;

PanelError PanelError::collectorMissing() {
    return PanelError(Case::collectorMissing, 1, "The diagnostics collector is missing from this installation.");
}

PanelError PanelError::collectorFailed(std::int32_t status, const std::string& output) {
    return PanelError(Case::collectorFailed, status, output.empty() ? "The diagnostics collector failed." : output);
}

PanelError PanelError::collectorLaunchFailed(int error) {
    return PanelError(Case::collectorLaunchFailed, error,
                      std::string("Could not start the diagnostics collector: ") + std::strerror(error));
}

PanelError PanelError::archiverFailed(std::int32_t status, std::string message) {
    std::string text = "The archiving tool failed with status " + std::to_string(status);
    // Status 2 with "disk full" ends in "status 2: disk full", and without a message in "status
    // 2.".
    text += message.empty() ? "." : ": " + message;
    // The text is complete before this move empties `message`.
    return PanelError(Case::archiverFailed, PanelFailureValues{status, std::move(message), {}}, text);
}

PanelError PanelError::destinationNotAFile(fs::path destination) {
    // Reads the path before the return statement moves it into the payload.
    std::string text = "Cannot save the log archive as \"" + destination.string() +
                       "\": something other than a file is there.";
    return PanelError(Case::destinationNotAFile, PanelFailureValues{0, {}, std::move(destination)}, text);
}

PanelError PanelError::destinationInsideLogFolder(fs::path destination) {
    std::string text = "Cannot save the log archive as \"" + destination.string() +
                       "\": it would be inside the log folder it archives.";
    return PanelError(Case::destinationInsideLogFolder, PanelFailureValues{0, {}, std::move(destination)}, text);
}

const char* PanelError::descriptionOf(Case kind) {
    switch (kind) {
    case Case::invalidEmail: return "That email address doesn't look right.";
    case Case::shortPassword: return "The password needs at least 6 characters.";
    case Case::googleUnavailable: return "Google sign-in is not available yet.";
    // An account case added to the enum without a line above would reach the user with an empty
    // text.
    default: return "";
    }
}

} // namespace kadro
