/*
 * Plain string and date rules that touch no files, so the same input gives the same answer.
 */
#include "KadroApp/Pipeline/Template/TemplateMaterialization.h"

#include <cstdio>

namespace kadro {

std::string TemplateMaterialization::baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    std::string piece = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = piece.rfind('.');
    // "/a/Mix.v2.ptxt" gives "Mix.v2", while ".ptxt" stays whole because its dot comes first.
    if (dot != std::string::npos && dot > 0) piece.resize(dot);
    return piece;
}

bool TemplateMaterialization::isUsableBaseName(const std::string& base) {
    return !base.empty() && base != "." && base != ".." && base.find('/') == std::string::npos &&
           base.find('\0') == std::string::npos;
}

bool TemplateMaterialization::shouldReuse(std::optional<Date> templateModified,
                                          std::optional<Date> materializedModified) {
    return templateModified && materializedModified && *materializedModified >= *templateModified;
}

std::string TemplateMaterialization::stagingGroupName(std::int64_t seedMicroseconds, std::uint32_t k) {
    // Seed 0 with k 1 gives "_norvi_9e3779b9", and with k 2 "_norvi_3c6ef372". The multiplier is
    // odd, so for one seed no two values of k share a name.
    const auto value = static_cast<std::uint32_t>(static_cast<std::uint64_t>(seedMicroseconds)) ^
                       static_cast<std::uint32_t>(k * 0x9E3779B9u);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", value);
    return std::string(stagingPrefix) + hex;
}

} // namespace kadro
