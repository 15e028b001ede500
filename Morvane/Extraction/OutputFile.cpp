#include "Morvane/Extraction/OutputFile.h"

#include "KadroShared/Core/Utils/AtomicFile.h"

#include <system_error>

namespace fs = std::filesystem;

namespace morvane {

fs::path OutputFile::temporaryFor(const fs::path& file) {
    return file.parent_path() / (".part_" + file.filename().string());
}

void OutputFile::write(const fs::path& file, std::span<const std::uint8_t> bytes) {
    kadro::AtomicFile::write(file, bytes);
}

void OutputFile::write(const fs::path& file, const std::function<void(const Sink&)>& produce) {
    kadro::AtomicFile::write(file, produce);
}

std::string OutputFile::fittedName(std::string_view stem, std::string_view suffix) {
    // Room for the temporary prefix too.
    constexpr std::size_t maxName = 255 - 6;
    std::size_t keep = stem.size();
    if (keep + suffix.size() > maxName) {
        keep = suffix.size() >= maxName ? 0 : maxName - suffix.size();
        while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80)
            --keep;
    }
    return std::string(stem.substr(0, keep)) + std::string(suffix);
}

bool OutputFile::publish(const fs::path& temporary, const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(temporary, error))) {
        fs::remove(temporary, error);
        return false;
    }
    fs::rename(temporary, file, error);
    if (!error) return true;
    fs::remove(temporary, error);
    return false;
}

} // namespace morvane
