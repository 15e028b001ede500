#pragma once
#include <filesystem>
#include <optional>

namespace norvi::rename {

// Finds "knowledge_base.json" that ships with the library. A bundle here is a folder.
class ResourceLocator {
public:
    // Where to look.
    struct Places {
        std::optional<std::filesystem::path> libraryImage; // the file that holds the library's code
        std::optional<std::filesystem::path> buildBundle;  // the resource bundle as the build left it
        std::optional<std::filesystem::path> mainProgram;  // the running program

        static Places current();
    };

    ResourceLocator() = delete;

    // The library's own resource bundle: "Resources/NorviRenameKit_NorviRenameKit.bundle" two levels
    // above the library's image, else the build's bundle; none when neither is a folder.
    static std::optional<std::filesystem::path> resourceBundle(const Places& places);
    // The resource in the library's bundle, else in the first candidate host bundle that holds it.
    static std::optional<std::filesystem::path> locate(const Places& places);
    // locate() over the current places; the library's bundle is looked up once.
    static std::optional<std::filesystem::path> locateDefault();
};

} // namespace norvi::rename
