#include "Morvane/Extraction/OutputFile.h"

#include "KadroShared/Core/Utils/AtomicFile.h"

namespace fs = std::filesystem;

namespace morvane {

void OutputFile::write(const fs::path& file, std::span<const std::uint8_t> bytes) {
    kadro::AtomicFile::write(file, bytes);
}

void OutputFile::write(const fs::path& file, const std::function<void(const Sink&)>& produce) {
    kadro::AtomicFile::write(file, produce);
}

std::string OutputFile::fittedName(std::string_view stem, std::string_view suffix) {
    // Six bytes short of the longest name, as output names have always been.
    constexpr std::size_t maxName = 255 - 6;
    std::size_t keep = stem.size();
    if (keep + suffix.size() > maxName) {
        keep = suffix.size() >= maxName ? 0 : maxName - suffix.size();
        while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80)
            --keep;
    }
    return std::string(stem.substr(0, keep)) + std::string(suffix);
}

} // namespace morvane
