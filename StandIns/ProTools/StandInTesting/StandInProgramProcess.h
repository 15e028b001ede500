#pragma once
// Test-only: the stand-in program run as a child, its standard output and error in files of a folder,
// found listening once it printed its port, and stopped by a signal.
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ChildProcess.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace standin::testing {

class StandInProgramProcess {
public:
    // Starts the program with `arguments`; its output goes to "{folder}/standin.out" and ".err".
    StandInProgramProcess(const std::filesystem::path& folder, std::vector<std::string> arguments)
        : out_(folder / "standin.out"), err_(folder / "standin.err"),
          process_(kadro::testing::build::standInProgram, std::move(arguments), {out_, err_}) {}

    // The scripting port once the program says it listens; none when it ended or took over 30 s.
    std::optional<std::uint16_t> port() {
        static constexpr std::string_view said = "listening on 127.0.0.1:";
        std::optional<std::uint16_t> port;
        kadro::testing::waitUntil(
            [&] {
                const auto text = output();
                if (const auto at = text.find(said);
                    at != std::string::npos && text.find('\n', at) != std::string::npos)
                    port = static_cast<std::uint16_t>(std::stoi(text.substr(at + said.size())));
                return port || !process_.running();
            },
            std::chrono::seconds(30), std::chrono::milliseconds(10));
        return port;
    }

    void signal(int number) const { process_.signal(number); }

    // The exit status once the program ends by itself within `wait`; -1 after a signal.
    std::optional<int> exitStatus(std::chrono::milliseconds wait = std::chrono::seconds(20)) {
        return process_.exitStatus(wait);
    }

    std::string output() const { return kadro::testing::ScratchFolder::contents(out_); }
    std::string errors() const { return kadro::testing::ScratchFolder::contents(err_); }

private:
    std::filesystem::path out_;
    std::filesystem::path err_;
    kadro::testing::ChildProcess process_;
};

} // namespace standin::testing
