/*
 * Checks a helper bundle on disk step by step and returns its identifier, version and SHA-256
 * digest. The folder comes first, then the property list, then the executable's place, type and
 * permission, then the signature policy. The digest comes last, so the whole executable is read
 * only when every other check has passed. Each failed check throws its own QuillonError, and the
 * order decides which one a caller sees when several things are wrong.
 */
#include "NorviQuillonKit/Quillon/PanelHelperBundleValidator.h"

#include "NorviQuillonKit/Quillon/QuillonError.h"

#include "KadroShared/Core/Coding/PropertyList.h"

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <openssl/evp.h>
#include <unistd.h>

namespace quillon {

namespace fs = std::filesystem;

namespace {

// "/x/Helper.app/" becomes "/x/Helper.app". With the trailing slash the extension would be empty,
// and the system would follow a link instead of reporting it. The root "/" has no relative part
// and stays as it is.
fs::path withoutTrailingSeparator(const fs::path& path) {
    fs::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

kadro::Json readInfoDictionary(const fs::path& bundle) {
    const fs::path file = bundle / "Info.plist";
    // Tested before opening, because ifstream would follow a link.
    if (PanelHelperBundleValidator::linkType(file) != fs::file_type::regular)
        throw QuillonError::invalidBundle();
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw QuillonError::invalidBundle();
    try {
        kadro::Json info = kadro::plist::fromData(bytes);
        if (!info.is_object()) throw QuillonError::invalidBundle();
        return info;
    } catch (const QuillonError&) {
        // Passes our own error on unchanged, while other exceptions from the parser become
        // invalidBundle below.
        throw;
    } catch (const std::exception&) {
        throw QuillonError::invalidBundle();
    }
}

// The entry when it is non-empty text; invalidBundle otherwise.
std::string requiredText(const kadro::Json& info, const char* key) {
    const auto entry = info.find(key);
    if (entry == info.end() || !entry->is_string() || entry->get_ref<const std::string&>().empty())
        throw QuillonError::invalidBundle();
    return entry->get<std::string>();
}

// Hashes in pieces, so memory use doesn't grow with the file. With full reads, 150000 bytes arrive
// as 65536, 65536 and 18928, and then a read of 0 ends the loop.
std::array<std::uint8_t, 32> digestOf(const fs::path& executable) {
    constexpr std::size_t chunk = 65536;
    // O_NOFOLLOW makes the open fail if the executable has become a link since its type was
    // checked.
    const int fd = ::open(executable.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) throw QuillonError::invalidBundle();
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    bool ok = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1;
    std::vector<std::uint8_t> buffer(chunk);
    while (ok) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        // A read interrupted by a signal has delivered nothing, so it is simply repeated.
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            // 0 is the end of the file; a negative count is a real error.
            ok = count == 0;
            break;
        }
        ok = EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(count)) == 1;
    }
    ::close(fd);
    std::array<std::uint8_t, 32> digest{};
    unsigned length = 0;
    // Testing ok first keeps a null context away from EVP_DigestFinal_ex.
    if (!ok || EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != digest.size())
        throw QuillonError::invalidBundle();
    return digest;
}

} // namespace

PanelHelperBundleValidator PanelHelperBundleValidator::forPaths(const PanelPaths& paths,
                                                                const PanelDaemonPackaging& metadata,
                                                                PanelHelperSignaturePolicy signaturePolicy) {
    // The lambda holds its own copy of paths, so the validator may outlive the argument.
    return {metadata.bundleIdentifier(), paths.helperExecutableName, std::move(signaturePolicy),
            [paths](const fs::path& bundle) { return paths.daemonExecutableURL(bundle); }};
}

fs::file_type PanelHelperBundleValidator::linkType(const fs::path& path) {
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    return error ? fs::file_type::not_found : status.type();
}

bool PanelHelperBundleValidator::isValidBundleVersion(std::string_view version) {
    int pieces = 0;
    std::size_t start = 0;
    while (true) {
        // find gives npos for the last piece, and min turns that into the end of the text.
        const std::size_t end = std::min(version.find('.', start), version.size());
        const std::string_view piece = version.substr(start, end - start);
        // Refuses "", "1..2" and "1.2.", whose last piece is empty, and "1.2.3.4.5" at its fifth
        // piece.
        if (piece.empty() || ++pieces > 4) return false;
        for (const char c : piece)
            if (c < '0' || c > '9') return false;
        if (end == version.size()) return true;
        start = end + 1;
    }
}

InstalledPanelHelperIdentity PanelHelperBundleValidator::validate(const fs::path& given) const {
    const fs::path bundle = withoutTrailingSeparator(given);
    const auto bundleType = linkType(bundle);
    // A missing bundle is reported as executableMissing, not as invalidBundle.
    if (bundleType == fs::file_type::not_found) throw QuillonError::executableMissing();
    if (bundleType != fs::file_type::directory || bundle.extension() != ".app")
        throw QuillonError::invalidBundle();

    const kadro::Json info = readInfoDictionary(bundle);
    const std::string identifier = requiredText(info, "CFBundleIdentifier");
    if (identifier != expectedBundleIdentifier) throw QuillonError::bundleIdentifierMismatch();
    const std::string version = requiredText(info, "CFBundleVersion");
    if (!isValidBundleVersion(version)) throw QuillonError::invalidBundle();
    if (requiredText(info, "CFBundleExecutable") != expectedExecutableName)
        throw QuillonError::invalidBundle();

    const fs::path executable = executableURL(bundle);
    // Compares the paths before the executable itself is looked at.
    if (!PanelPaths::contains(bundle, executable)) throw QuillonError::pathOutsideContainer();
    const auto executableType = linkType(executable);
    if (executableType == fs::file_type::not_found) throw QuillonError::executableMissing();
    if (executableType != fs::file_type::regular) throw QuillonError::executableNotRegular();
    // access() tests the real user id, not the effective one.
    if (::access(executable.c_str(), X_OK) != 0) throw QuillonError::executableNotExecutable();

    // Code signatures do not exist on this platform: a release policy can never be satisfied.
    if (signaturePolicy.isRelease()) throw QuillonError::codeSignatureRejected();

    return {identifier, version, digestOf(executable)};
}

} // namespace quillon
