#pragma once
// The independent container oracle: runs tests/olefile_view.py with the system interpreter in a
// child process and compares its view of a file with this reader's.
#include "Morvane/CFB/CFBFile.h"
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace morvane::testing {

// One storage or stream below the root: type, size and SHA-256 of the bytes (streams only).
struct ContainerItem {
    std::string type;
    std::uint64_t size = 0;
    std::string sha256;
    bool operator==(const ContainerItem&) const = default;
};
// Keyed by the path of names joined with "/".
using ContainerView = std::map<std::string, ContainerItem>;

// Runs an oracle script of tests/ over the files (the container view by default; "aaf_fades_view.py"
// gives the timeline's fades); one JSON object per file, in order. Throws when the child process
// cannot be run or exits with a failure. `strict` makes every defect the container view finds an error.
nlohmann::json olefileViews(const std::vector<std::filesystem::path>& files, bool strict = false,
                            const std::string& script = "olefile_view.py");
// The oracle's view of one file from its JSON object; the error text when it did not open.
ContainerView viewFromOracle(const nlohmann::json& fileView);
// This reader's view of an opened container.
ContainerView viewFromReader(const CFBFile& file);
std::string sha256Hex(const Bytes& bytes);
struct RunningProgram {
    int pid = -1;
    int outputFd = -1;
};
// A program started with an argument vector (no shell), its standard output on a pipe.
RunningProgram startProgram(const std::vector<std::string>& argv);
// Reads the program's output to its end and waits for it: output and exit status.
std::pair<std::string, int> finishProgram(RunningProgram program);
// Output of a program run with an argument vector (no shell), and its exit status.
std::pair<std::string, int> runProgram(const std::vector<std::string>& argv);
// Every AAF file under a folder, sorted.
std::vector<std::filesystem::path> aafFilesUnder(const std::filesystem::path& dir);

} // namespace morvane::testing
