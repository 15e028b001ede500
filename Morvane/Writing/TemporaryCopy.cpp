#include "Morvane/Writing/TemporaryCopy.h"
#include "Morvane/Writing/AAFWriteError.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace morvane {

TemporaryCopy::TemporaryCopy(const std::filesystem::path& source, const std::filesystem::path& destination)
    : destination_(destination) {
    const auto folder =
        destination.parent_path().empty() ? std::filesystem::path(".") : destination.parent_path();
    std::string pattern = (folder / ("." + destination.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw AAFWriteError::unwritable(std::strerror(errno));
    ::close(fd);
    path_ = name.data();
    std::error_code ec;
    std::filesystem::copy_file(source, path_, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        std::filesystem::remove(path_, ec);
        throw AAFWriteError::unwritable(ec.message());
    }
}

TemporaryCopy::~TemporaryCopy() {
    if (committed_) return;
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

void TemporaryCopy::commit() {
    std::error_code ec;
    std::filesystem::rename(path_, destination_, ec);
    if (ec) throw AAFWriteError::unwritable(ec.message());
    committed_ = true;
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

} // namespace morvane
