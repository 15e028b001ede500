#pragma once
// Reads the files of a model folder: only regular files that resolve to inside the folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kadro {

class KelvrinModelFile {
public:
    KelvrinModelFile() = delete;

    // A name without folders: not empty, no "/", not "." or "..".
    static bool isPlainName(std::string_view name);

    // The bytes of `name` in `folder`, at most `largest` of them. Throws
    // KelvrinError::modelUnloadable with the folder and the reason.
    static std::string read(const std::filesystem::path& folder, const std::string& name,
                            std::uintmax_t largest);

    // The same, holding exactly `bytes` bytes whose SHA-256 is `sha256` (lower-case hex).
    static std::string readChecked(const std::filesystem::path& folder, const std::string& name,
                                   std::uint64_t bytes, const std::string& sha256);
};

} // namespace kadro
