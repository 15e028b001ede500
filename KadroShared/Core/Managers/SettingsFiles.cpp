#include "KadroShared/Core/Managers/SettingsFiles.h"

#include "KadroShared/Core/Coding/JsonText.h"

#include "KadroShared/Core/Utils/AtomicFile.h"

#include <fstream>
#include <sstream>

namespace kadro {

std::optional<std::string> SettingsFiles::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

void SettingsFiles::write(const std::filesystem::path& file, const Json& value) {
    writeText(file, jsonText(value, 2)); // nlohmann objects keep their keys sorted
}

void SettingsFiles::writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    AtomicFile::write(file, text, 0600);
}

} // namespace kadro
