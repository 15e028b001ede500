#pragma once
// The panel library's resource bundle ("Kadro2Panel_Kadro2PanelUI.bundle"): in the Resources folder of
// the plug-in bundle, beside the Frameworks folder that holds the library, else the build tree's. The
// host program's own folder is never consulted.
#include <filesystem>
#include <optional>
#include <string_view>

namespace kadro {

class PanelResourceBundle {
public:
    static constexpr std::string_view bundleName = "Kadro2Panel_Kadro2PanelUI.bundle";
    static constexpr std::string_view missingText =
        "Missing packaged Kadro resource bundle: Kadro2Panel_Kadro2PanelUI.bundle";

    // Two folders above `libraryImage`, then "Resources/<bundleName>"; else `buildBundle`; the first
    // that is a folder.
    static std::optional<std::filesystem::path> locate(const std::optional<std::filesystem::path>& libraryImage,
                                                       const std::filesystem::path& buildBundle);

    // The bundle of the loaded library, looked up once for the process; when there is none, the
    // missing text is logged once and every resource is absent.
    static const std::optional<std::filesystem::path>& module();

    // "<name>.<extension>" in `bundle` when that file exists.
    static std::optional<std::filesystem::path> resource(const std::optional<std::filesystem::path>& bundle,
                                                         std::string_view name, std::string_view extension);
    static std::optional<std::filesystem::path> resource(std::string_view name, std::string_view extension) {
        return resource(module(), name, extension);
    }
};

} // namespace kadro
