#pragma once
#include "NorviQuillonKit/QuillonIdentity/PanelDaemonPackaging.h"
#include "NorviQuillonKit/QuillonWire/PanelSocketLocation.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quillon {

// The six names that fix every location of the daemon: its folder under the application-support
// root, the socket and lock file there, the fallback socket in the private temporary root, and the
// installed helper application (a folder holding the daemon executable).
struct PanelPaths {
    static constexpr std::string_view defaultDaemonFolderName = "PanelDaemon";
    static constexpr std::string_view defaultSocketFileName = "panel.sock";
    static constexpr std::string_view lockFileName = "daemon.lock";

    std::string containerName;
    std::string daemonFolderName;
    std::string helperAppName;
    std::string helperExecutableName;
    std::string socketFileName;
    std::string fallbackSocketFileName;

    // Helper application "<displayName>.app"; nothing validated.
    explicit PanelPaths(const PanelDaemonPackaging& packaging);
    // Nothing validated.
    PanelPaths(std::string containerName, std::string helperAppName, std::string helperExecutableName,
               std::string fallbackSocketFileName, std::string daemonFolderName, std::string socketFileName);
    // Throws QuillonWireError when `validate()` fails.
    static PanelPaths validated(std::string containerName, std::string helperAppName,
                                std::string helperExecutableName, std::string fallbackSocketFileName,
                                std::string daemonFolderName, std::string socketFileName);

    // Locations as built, without validation or resolution, under the user's roots.
    std::filesystem::path containerDirectory() const;
    std::filesystem::path daemonDirectory() const;
    std::filesystem::path helperInstallURL() const;
    std::filesystem::path daemonExecutableURL(const std::filesystem::path& helperBundle) const;

    // The socket and lock file both ends use: validated, from resolved paths; the daemon-folder
    // socket when its path fits a socket address, else the fallback. Throws QuillonWireError.
    PanelSocketLocation socketLocation(const std::filesystem::path& applicationSupportRoot,
                                       const std::filesystem::path& temporaryRoot) const;
    PanelSocketLocation socketLocation() const;

    // Whether a socket path fits `sun_path` with its terminating NUL (at most 107 bytes on Linux).
    static bool fitsSockaddr(std::string_view path);
    // Whether `candidate` lies strictly inside `root`, comparing standardized components.
    static bool contains(const std::filesystem::path& root, const std::filesystem::path& candidate);

    // Names, containment of resolved locations, then socket length; throws QuillonWireError.
    void validate(const std::filesystem::path& applicationSupportRoot,
                  const std::filesystem::path& temporaryRoot) const;
    void validate() const;

    // The helper's install location under the root, validated; throws QuillonWireError.
    std::filesystem::path
    validatedHelperInstallURL(const std::filesystem::path& applicationSupportRoot) const;
    std::filesystem::path validatedHelperInstallURL() const;

    friend bool operator==(const PanelPaths&, const PanelPaths&) = default;

private:
    struct Resolved {
        std::filesystem::path daemon, socket, fallback;
    };
    Resolved resolvedLocations(const std::filesystem::path& applicationSupportRoot,
                               const std::filesystem::path& temporaryRoot) const;
};

} // namespace quillon
