#include "KadroShared/Core/Managers/SettingsFiles.h"

#include "KadroShared/Core/Coding/JsonText.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    std::string temp = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(temp.data());
    if (fd < 0)
        throw std::runtime_error("cannot create a temporary file: " + std::string(std::strerror(errno)));
    auto fail = [&](const char* what) {
        std::string reason = std::strerror(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        throw std::runtime_error(std::string(what) + ": " + reason);
    };
    for (std::size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0) fail("cannot finish the file");
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        throw std::runtime_error("cannot close the temporary file");
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        std::string reason = std::strerror(errno);
        ::unlink(temp.c_str());
        throw std::runtime_error("cannot replace the file: " + reason);
    }
}

} // namespace kadro
