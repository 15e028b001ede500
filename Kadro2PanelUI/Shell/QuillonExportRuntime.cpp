/*
 * Supplies the checks and texts that the export templates in the header share. Each template calls
 * enter first and goes on only when it returns true; otherwise the refusal is already written and
 * the export returns null.
 */
#include "Kadro2PanelUI/Shell/QuillonExportRuntime.h"

#include <dlfcn.h>

namespace kadro {

bool QuillonExportRuntime::enter(std::string_view exportName, char** error) {
    if (error) *error = nullptr;
    if (!PanelMainThread::isCurrent()) {
        refuseOffMainThread(exportName, error);
        return false;
    }
    // This comes after the thread check, so a refused call installs nothing, and before the
    // templates touch the panel type.
    PanelMainThread::installExecutor();
    return true;
}

void QuillonExportRuntime::refuseOffMainThread(std::string_view exportName, char** error) {
    quillon::QuillonCText::put(
        error, std::string(exportName) +
                   " must be called on the main thread: the panel declaration's static values "
                   "and its view are bound to the main thread");
}

void QuillonExportRuntime::refuseContractVersion(std::uint32_t requested, char** error) {
    quillon::QuillonCText::put(error, "QuillonTaskHandlerV1 speaks task contract version " +
                                          std::to_string(QUILLON_TASK_CONTRACT_VERSION) +
                                          ", and the shim asked for " + std::to_string(requested) +
                                          ". Rebuild the bundle and the plug-in from the same kit.");
}

std::optional<std::filesystem::path> QuillonExportRuntime::imageURL(const void* address) {
    Dl_info info{};
    // dladdr returns 0 when no loaded image holds the address. The name can also be null or empty,
    // and that too counts as not found.
    if (!::dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return std::nullopt;
    return std::filesystem::path(info.dli_fname);
}

// Only string contents can hold a slash in JSON, and "\/" is a legal escape there, so a/b becomes
// a\/b and still parses to the same value.
std::string QuillonExportRuntime::escapedSlashes(const std::string& json) {
    std::string out;
    out.reserve(json.size());
    for (char c : json) {
        if (c == '/') out += '\\';
        out += c;
    }
    return out;
}

} // namespace kadro
