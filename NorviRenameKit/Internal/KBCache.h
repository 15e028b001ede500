#pragma once
#include "NorviRenameKit/Internal/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace norvi::rename {

// Compiled knowledge bases kept as files in a per-user cache folder, named after their cache key.
class KBCache {
public:
    // How a knowledge base's compiled form was obtained.
    enum class Outcome { hit, miss, disabled };

    KBCache() = delete;

    // $XDG_CACHE_HOME (default ~/.cache) + "NorviRenameKit", created when missing; none when it
    // cannot be had (a plain file of that name included).
    static std::optional<std::filesystem::path> defaultDirectory();
    // "kb-" + the first 8 digest bytes in lower-case hex + "-fmt3.bin" inside `directory`.
    static std::filesystem::path fileURL(std::span<const std::uint8_t> sha256, const std::filesystem::path& directory);
    // Writes atomically, then removes the other cache files of the folder. Never fails.
    static void store(const Bytes& buffer, const std::filesystem::path& location);
    // The whole file in memory (never mapped), or none when it cannot be read.
    static std::optional<Bytes> read(const std::filesystem::path& location);
};

} // namespace norvi::rename
