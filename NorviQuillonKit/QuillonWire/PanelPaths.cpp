/*
 * Turns six configured names into the daemon's socket, lock and helper locations. The validating
 * calls check the names, resolve symbolic links one folder level at a time, and then require each
 * level to lie inside the one above. The socket queries share resolvedLocations, so validation and
 * lookup apply the same rules. The plain directory getters skip all of this and just join names.
 * Nothing here creates files or folders, and each call reads the file system afresh.
 */
#include "NorviQuillonKit/QuillonWire/PanelPaths.h"

#include "NorviQuillonKit/QuillonIdentity/IdentifierRules.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroShared/Core/Platform/PlatformFolders.h"

#include <sys/un.h>

namespace quillon {

namespace fs = std::filesystem;

namespace {
// Dot components removed and no trailing separator; symbolic links untouched.
fs::path standardized(const fs::path& p) {
    fs::path normal = p.lexically_normal();
    // Normalizing "/a/./b/" gives "/a/b/", whose filename is empty, so the parent step yields
    // "/a/b". The second test leaves a bare root "/" alone.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

// Standardized, then every symbolic link along the path resolved, dangling ones included; the
// components that do not exist are kept as written.
fs::path resolved(const fs::path& p) {
    // Bounds the substitutions so that a cycle of links ends; once 40 are used, further links are
    // kept as written.
    constexpr int maximumLinks = 40;
    fs::path pending = standardized(p);
    for (int links = 0;;) {
        fs::path out = pending.root_path();
        bool substituted = false;
        const fs::path relative = pending.relative_path();
        for (auto it = relative.begin(); it != relative.end(); ++it) {
            fs::path next = out / *it;
            std::error_code ec;
            // symlink_status looks at the link itself, so a dangling link is still seen. The
            // error_code form reports a missing component without throwing.
            if (links < maximumLinks && fs::is_symlink(fs::symlink_status(next, ec))) {
                fs::path target = fs::read_symlink(next, ec);
                if (!ec) {
                    fs::path rest;
                    for (auto r = std::next(it); r != relative.end(); ++r)
                        rest /= *r;
                    // A relative target starts from the link's folder: for "/a/link/x" with link
                    // pointing to "../b", this gives "/a/../b/x", then "/b/x". The walk restarts
                    // at the root because the target may contain links too.
                    pending = standardized((target.is_absolute() ? target : out / target) / rest);
                    ++links;
                    substituted = true;
                    break;
                }
            }
            out = std::move(next);
        }
        // A full pass without a substitution means the path is final.
        if (!substituted) return standardized(out);
    }
}

void validateComponent(const char* field, const std::string& value) {
    if (!isSinglePathComponent(value)) throw QuillonWireError::unsafeComponent(field, value);
}
} // namespace

PanelPaths::PanelPaths(const PanelDaemonPackaging& packaging)
    : containerName(packaging.applicationSupportContainerName()), daemonFolderName(defaultDaemonFolderName),
      helperAppName(packaging.displayName() + ".app"), helperExecutableName(packaging.executableName()),
      socketFileName(defaultSocketFileName), fallbackSocketFileName(packaging.fallbackSocketFileName()) {}

// Parameter order differs from member order: the fallback socket name comes fourth here but last
// in the struct. All six are strings, so a mix-up would compile.
PanelPaths::PanelPaths(std::string containerName, std::string helperAppName, std::string helperExecutableName,
                       std::string fallbackSocketFileName, std::string daemonFolderName,
                       std::string socketFileName)
    : containerName(std::move(containerName)), daemonFolderName(std::move(daemonFolderName)),
      helperAppName(std::move(helperAppName)), helperExecutableName(std::move(helperExecutableName)),
      socketFileName(std::move(socketFileName)), fallbackSocketFileName(std::move(fallbackSocketFileName)) {}

PanelPaths PanelPaths::validated(std::string containerName, std::string helperAppName,
                                 std::string helperExecutableName, std::string fallbackSocketFileName,
                                 std::string daemonFolderName, std::string socketFileName) {
    PanelPaths paths(std::move(containerName), std::move(helperAppName), std::move(helperExecutableName),
                     std::move(fallbackSocketFileName), std::move(daemonFolderName),
                     std::move(socketFileName));
    paths.validate();
    return paths;
}

fs::path PanelPaths::containerDirectory() const {
    return kadro::applicationSupportRoot() / containerName;
}
fs::path PanelPaths::daemonDirectory() const {
    return containerDirectory() / daemonFolderName;
}
fs::path PanelPaths::helperInstallURL() const {
    return daemonDirectory() / helperAppName;
}

fs::path PanelPaths::daemonExecutableURL(const fs::path& helperBundle) const {
    return helperBundle / helperExecutableName;
}

bool PanelPaths::fitsSockaddr(std::string_view path) {
    // The extra byte is the terminating NUL: with Linux's 108-byte array, 107 bytes fit and 108 do
    // not.
    return path.size() + 1 <= sizeof(sockaddr_un::sun_path);
}

// Compares whole components, not text: "/a/b" contains "/a/b/c" but not "/a/bc". Neither argument
// has its links resolved here, so callers pass resolved paths when links matter.
bool PanelPaths::contains(const fs::path& root, const fs::path& candidate) {
    const fs::path r = standardized(root);
    const fs::path c = standardized(candidate);
    auto ri = r.begin();
    auto ci = c.begin();
    for (; ri != r.end(); ++ri, ++ci)
        if (ci == c.end() || *ri != *ci) return false;
    // The root is used up; a candidate with nothing left is the root itself, which does not count
    // as inside.
    return ci != c.end();
}

PanelPaths::Resolved PanelPaths::resolvedLocations(const fs::path& applicationSupportRoot,
                                                   const fs::path& temporaryRoot) const {
    // Names are checked before any path is built from them.
    validateComponent("containerName", containerName);
    validateComponent("daemonFolderName", daemonFolderName);
    validateComponent("helperAppName", helperAppName);
    validateComponent("helperExecutableName", helperExecutableName);
    validateComponent("socketFileName", socketFileName);
    validateComponent("fallbackSocketFileName", fallbackSocketFileName);

    const fs::path a = resolved(applicationSupportRoot);
    const fs::path t = resolved(temporaryRoot);
    // Each level is resolved before the next name is added, so a link at any level shows up in the
    // containment checks. If the container under "/s" links to "/x", it resolves to "/x" and fails
    // against "/s".
    const fs::path container = resolved(a / containerName);
    const fs::path daemon = resolved(container / daemonFolderName);
    const fs::path socket = resolved(daemon / socketFileName);
    const fs::path fallback = resolved(t / fallbackSocketFileName);
    // Whichever of the three levels escapes, the error carries the socket path.
    if (!contains(a, container) || !contains(container, daemon) || !contains(daemon, socket))
        throw QuillonWireError::pathOutsideRoot(socket);
    if (!contains(t, fallback)) throw QuillonWireError::pathOutsideRoot(fallback);
    // Fails only if both paths are too long: a 120-byte socket path with a 60-byte fallback
    // passes.
    if (!fitsSockaddr(socket.native()) && !fitsSockaddr(fallback.native()))
        throw QuillonWireError::socketPathTooLong(fallback);
    return {daemon, socket, fallback};
}

void PanelPaths::validate(const fs::path& applicationSupportRoot, const fs::path& temporaryRoot) const {
    // The locations are discarded; only the exceptions matter.
    resolvedLocations(applicationSupportRoot, temporaryRoot);
}

void PanelPaths::validate() const {
    validate(kadro::applicationSupportRoot(), kadro::privateTemporaryRootPath());
}

PanelSocketLocation PanelPaths::socketLocation(const fs::path& applicationSupportRoot,
                                               const fs::path& temporaryRoot) const {
    const Resolved r = resolvedLocations(applicationSupportRoot, temporaryRoot);
    // Testing the socket alone is enough, since resolvedLocations has already thrown if neither
    // path fits.
    const bool fallback = !fitsSockaddr(r.socket.native());
    // The lock file stays in the daemon folder even when the fallback socket is chosen.
    return {fallback ? r.fallback : r.socket, r.daemon / lockFileName, fallback};
}

PanelSocketLocation PanelPaths::socketLocation() const {
    // The temporary root only matters for the fallback socket, which the daemon makes when it needs it.
    return socketLocation(kadro::applicationSupportRoot(), kadro::privateTemporaryRootPath());
}

// Checks just the three names this path uses, so a bad socket name does not block an install.
fs::path PanelPaths::validatedHelperInstallURL(const fs::path& applicationSupportRoot) const {
    validateComponent("containerName", containerName);
    validateComponent("daemonFolderName", daemonFolderName);
    validateComponent("helperAppName", helperAppName);
    const fs::path a = resolved(applicationSupportRoot);
    const fs::path container = resolved(a / containerName);
    const fs::path daemon = resolved(container / daemonFolderName);
    // Standardized but not resolved: if the install location is itself a link, the result names
    // the link, not its target.
    const fs::path helper = standardized(daemon / helperAppName);
    if (!contains(a, container) || !contains(container, daemon) || !contains(daemon, helper))
        throw QuillonWireError::pathOutsideRoot(helper);
    return helper;
}

fs::path PanelPaths::validatedHelperInstallURL() const {
    return validatedHelperInstallURL(kadro::applicationSupportRoot());
}

} // namespace quillon
