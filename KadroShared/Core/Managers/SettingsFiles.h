#pragma once
// Reading and writing the small JSON files of the panel's settings and stores.
#include "KadroShared/Core/Coding/Coding.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kadro {

class SettingsFiles {
public:
    // The file's bytes, or none when it cannot be read (usually: it does not exist).
    static std::optional<std::string> read(const std::filesystem::path& file);
    // Pretty-printed JSON with sorted keys, written atomically (mode 0600) after the folder and its
    // parents are created. Throws std::filesystem::filesystem_error on failure; `file` is then unchanged.
    static void write(const std::filesystem::path& file, const Json& value);
    static void writeText(const std::filesystem::path& file, const std::string& text);
};

} // namespace kadro
