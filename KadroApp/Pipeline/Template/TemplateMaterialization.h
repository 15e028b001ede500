#pragma once
// The pure rules of template materialisation: a template's base name, the reuse test and the names of
// staging groups.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

struct TemplateMaterialization {
    using Date = std::chrono::system_clock::time_point;

    // The last "/"-separated piece, cut at its last "." unless that dot is its first character.
    static std::string baseName(const std::string& path);
    // Whether a base name can name a folder of ours: not empty, ".", "..", nor holding "/" or NUL.
    static bool isUsableBaseName(const std::string& base);
    // Both dates known and the materialised one not earlier.
    static bool shouldReuse(std::optional<Date> templateModified, std::optional<Date> materializedModified);
    // "_norvi_" and eight lower-case hex digits: the seed's low 32 bits XOR k * 0x9E3779B9 (32-bit).
    static std::string stagingGroupName(std::int64_t seedMicroseconds, std::uint32_t k);
    static constexpr const char* stagingPrefix = "_norvi_";
};

} // namespace kadro
