#pragma once
// Helper bundles laid out in a test's folder, and a way to run the installer's and launcher's calls.
#include "NorviQuillonKit/QuillonIdentity/PanelDaemonPackaging.h"
#include "NorviQuillonKit/QuillonWire/PanelPaths.h"
#include "NorviQuillonKit/tests/TempFolder.h"

#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Testing/RunToEnd.h"

#include <algorithm>
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillon::testing {

inline const PanelDaemonPackaging& helperTestPackaging() {
    static const PanelDaemonPackaging packaging("helperd", "Test Helper", "com.norvi.test.helper", "helperd",
                                                "com.norvi.test", "test.sock");
    return packaging;
}

inline const PanelPaths& helperTestPaths() {
    static const PanelPaths paths(helperTestPackaging());
    return paths;
}

inline void writeHelperFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

inline std::string readHelperFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A helper bundle: "Info.plist" (XML) beside the executable "helperd" of mode 0755.
struct HelperBundleSpec {
    std::string identifier = "com.norvi.test.helper";
    kadro::Json version = "1.0";
    std::string executableName = "helperd";
    std::string executable = "daemon v1";
};

inline void writeHelperBundle(const std::filesystem::path& bundle, const HelperBundleSpec& spec = {}) {
    writeHelperFile(bundle / "Info.plist",
                    kadro::plist::toXml({{"CFBundleIdentifier", spec.identifier},
                                         {"CFBundleVersion", spec.version},
                                         {"CFBundleExecutable", spec.executableName}}));
    writeHelperFile(bundle / "helperd", spec.executable);
    std::filesystem::permissions(bundle / "helperd", std::filesystem::perms(0755));
}

// Relative paths of everything under `folder`, sorted; empty when it does not exist.
inline std::vector<std::string> helperListing(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        out.push_back(std::filesystem::relative(it->path(), folder));
    std::sort(out.begin(), out.end());
    return out;
}

// A support folder (made) for installs, and the places of a shipped helper bundle and of its installed copy.
struct HelperInstallFolders {
    TempFolder tmp;
    std::filesystem::path root = tmp.path() / "support";
    std::filesystem::path shipped = tmp.path() / "shipped/Test Helper.app";
    std::filesystem::path installed = root / "com.norvi.test/PanelDaemon/Test Helper.app";

    HelperInstallFolders() { std::filesystem::create_directories(root); }

    // Whether a staged replacement is left beside the installed copy.
    bool hasStaging() const {
        std::error_code error;
        for (auto it = std::filesystem::directory_iterator(installed.parent_path(), error);
             it != std::filesystem::directory_iterator(); ++it)
            if (it->path().filename().string().starts_with(".replacement-")) return true;
        return false;
    }
};

// Runs `operation` on `io` to its end and returns its value or rethrows its error. Work handed to
// other threads (the worker pool) comes back to `io`, which runs until the result is there.
template <class T> T runHelperCall(asio::io_context& io, asio::awaitable<T> operation) {
    return kadro::testing::runToEnd(io, std::move(operation));
}

// Runs `io` until `done` holds (bounded, for events of other processes).
inline bool runHelperLoopUntil(asio::io_context& io, const std::function<bool()>& done) {
    return kadro::testing::runUntil(io, done, std::chrono::seconds(60));
}

} // namespace quillon::testing
