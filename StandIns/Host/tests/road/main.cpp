// The road runs in an offscreen application made as kadro-host makes it, and ends as kadro-host does:
// the panel library's process-wide stores cannot be run down once the application is gone. Each case
// runs in a process of its own under scripts/launch, as scripts/run starts the product: started
// without it, the program lists the chosen cases and runs each so.
#include "KadroShared/Testing/BuildPaths.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// The full names of the cases `filter` chooses, from the program's own listing.
std::vector<std::string> chosenCases(const char* program, const std::string& filter) {
    std::vector<std::string> out;
    const std::string command = "'" + std::string(program) + "' --gtest_list_tests '--gtest_filter=" + filter + "'";
    FILE* listing = ::popen(command.c_str(), "r");
    if (!listing) return out;
    char line[512];
    std::string suite;
    while (std::fgets(line, sizeof line, listing)) {
        std::string text(line);
        text = text.substr(0, text.find_first_of("#\n"));
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (text.empty()) continue;
        if (text[0] != ' ') suite = text;
        else out.push_back(suite + text.substr(text.find_first_not_of(' ')));
    }
    ::pclose(listing);
    return out;
}

int runUnderTheLauncher(const char* program, const std::string& testCase) {
    const std::string build = std::filesystem::path(kadro::testing::build::pluginBundle).parent_path().string();
    std::vector<std::string> arguments{"/bin/bash", kadro::testing::build::launchScript, "--build", build, "--",
                                       program, "--gtest_filter=" + testCase};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, "/bin/bash", nullptr, nullptr, argv.data(), environ) != 0) return 1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

// Qt WebEngine 6.4 frees through a mismatched sized delete when a page that has loaded for the first
// time in the process is torn down (the onboarding tour's, here): a fault inside the engine, which a
// program outside the project shows as well. Letting the page end its load before its view goes does
// not avoid it (it then aborts every run), and AddressSanitizer's suppression files do not cover this
// check: the road program, whose cases run the whole product, its web pages among them, runs without
// it, as the panel's web-view tests do. Every other check stays on.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    if (!std::getenv("KADRO_LAUNCH_ROOT")) {
        int status = 0;
        for (const auto& testCase : chosenCases(argv[0], ::testing::GTEST_FLAG(filter)))
            if (runUnderTheLauncher(argv[0], testCase) != 0) status = 1;
        return status;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const int status = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
