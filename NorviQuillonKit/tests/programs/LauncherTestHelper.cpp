// A stand-in helper application for the launcher tests. It reads "launcher-test.conf" beside itself
// (key=value lines). Started with "--quillon-install-self" it acts by "mode": "ok" installs its own
// folder under "root" (after removing "unblock" when given), "fail" exits with the failure status,
// "hang" never exits, "other" installs and then alters the installed executable. Started without it,
// it writes what it inherited to "report" and exits; with "selfReport" the self-install writes the same
// there first.
#include "NorviQuillonKit/QuillonWire/PanelHelperSelfInstall.h"

#include "KadroShared/Core/Platform/PlatformFolders.h"

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> readConfiguration(const fs::path& folder) {
    std::map<std::string, std::string> values;
    std::ifstream in(folder / "launcher-test.conf");
    for (std::string line; std::getline(in, line);)
        if (auto at = line.find('='); at != std::string::npos)
            values[line.substr(0, at)] = line.substr(at + 1);
    return values;
}

std::string linkTarget(const std::string& path) {
    std::error_code error;
    return fs::read_symlink(path, error).string();
}

std::string openDescriptors() {
    std::string list;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder) return "?";
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == std::to_string(own)) continue;
        list += (list.empty() ? "" : ",") + name;
    }
    ::closedir(folder);
    return list;
}

int reportInheritance(int argc, const std::string& report) {
    const std::string text =
        "pid=" + std::to_string(::getpid()) + "\n" + "arguments=" + std::to_string(argc) + "\n" +
        "sessionLeader=" + std::to_string(::getsid(0) == ::getpid()) + "\n" +
        "descriptors=" + openDescriptors() + "\n" + "stdin=" + linkTarget("/proc/self/fd/0") + "\n" +
        "stdout=" + linkTarget("/proc/self/fd/1") + "\n" + "stderr=" + linkTarget("/proc/self/fd/2") + "\n";
    std::ofstream(report + ".tmp") << text;
    fs::rename(report + ".tmp", report);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path folder = kadro::programDirectory();
    auto configuration = readConfiguration(folder);
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    if (!quillon::PanelHelperSelfInstall::isRequested(arguments))
        return reportInheritance(argc, configuration["report"]);

    if (!configuration["selfReport"].empty()) reportInheritance(argc, configuration["selfReport"]);
    const std::string mode = configuration["mode"];
    if (mode == "hang")
        while (true)
            ::pause();
    if (mode != "ok" && mode != "other") return quillon::PanelHelperSelfInstall::failed;
    const quillon::PanelPaths paths(quillon::PanelDaemonPackaging(
        "helperd", "Test Helper", "com.norvi.test.helper", "helperd", "com.norvi.test", "test.sock"));
    try {
        std::error_code ignored;
        if (!configuration["unblock"].empty()) fs::remove_all(configuration["unblock"], ignored);
        const fs::path root = configuration["root"];
        quillon::PanelHelperSelfInstall::install(folder, paths, root);
        if (mode == "other")
            std::ofstream(paths.validatedHelperInstallURL(root) / "helperd", std::ios::app) << "x";
        return quillon::PanelHelperSelfInstall::succeeded;
    } catch (const std::exception&) {
        return quillon::PanelHelperSelfInstall::failed;
    }
}
