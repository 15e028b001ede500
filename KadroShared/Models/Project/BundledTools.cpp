#include "KadroShared/Models/Project/BundledTools.h"

namespace kadro {

BundledTools BundledTools::beside(const std::filesystem::path& programDirectory) {
    const std::filesystem::path prefix = (programDirectory / "..").lexically_normal();
    return {prefix / "libexec" / "kadro", prefix / "share" / "kadro"};
}

} // namespace kadro
