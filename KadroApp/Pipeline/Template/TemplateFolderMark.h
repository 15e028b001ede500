#pragma once
// The mark of a folder the template materialiser made (a staging group or a materialised template): a
// file inside it naming the template it was made from. Removal goes only to marked folders, or to one
// the caller made itself, that sit directly in the expected root once links are resolved.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kadro {

struct TemplateFolderMark {
    // The template a folder was made from: its resolved path, size and modification date.
    struct Source {
        std::string path;
        std::uintmax_t size = 0;
        std::int64_t modifiedNanoseconds = 0; // since 1970
        bool operator==(const Source&) const = default;
    };

    static constexpr const char* fileName = "kadro-template-source.json";

    // Throws std::filesystem::filesystem_error when the template cannot be read.
    static Source of(const std::filesystem::path& templateFile);
    // Writes the mark atomically; throws std::filesystem::filesystem_error.
    static void write(const std::filesystem::path& folder, const Source& source);
    // The mark of a real folder (not a link); none when absent or unreadable.
    static std::optional<Source> read(const std::filesystem::path& folder);

    // Removes `folder` with its contents when it is a real folder directly inside `root` (both resolved)
    // and is marked or `madeByCaller`. Whether it is gone afterwards; never throws.
    static bool removeIfOurs(const std::filesystem::path& folder, const std::filesystem::path& root,
                             bool madeByCaller);

    static std::chrono::system_clock::time_point systemTime(std::filesystem::file_time_type time) {
        return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            std::chrono::file_clock::to_sys(time));
    }
};

} // namespace kadro
