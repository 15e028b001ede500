#pragma once
// Test helpers: ffmpeg and ffprobe run as real child processes to make and describe audio files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace norvi::editor::testing {

inline const std::string ffmpegTool = "/usr/bin/ffmpeg";
inline const std::string ffprobeTool = "/usr/bin/ffprobe";

#define REQUIRE_FFMPEG()                                                                           \
    if (!std::filesystem::exists(::norvi::editor::testing::ffmpegTool) ||                          \
        !std::filesystem::exists(::norvi::editor::testing::ffprobeTool))                           \
    GTEST_SKIP() << "ffmpeg not installed"

struct ToolResult {
    int status = -1;
    std::string output; // standard output
};

// Runs a tool without a shell and collects its standard output.
inline ToolResult runTool(const std::vector<std::string>& arguments) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ToolResult result;
    char buffer[65536];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    if (spawned != 0) return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs ffmpeg quietly with the given arguments after the input options; true on success.
inline bool ffmpeg(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{ffmpegTool, "-nostdin", "-v", "error", "-y"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return runTool(all).status == 0;
}

// One entry of the first audio stream as ffprobe reports it ("channels", "sample_rate", "duration_ts").
inline std::int64_t probe(const std::filesystem::path& file, const std::string& entry) {
    const auto result = runTool({ffprobeTool, "-v", "error", "-select_streams", "a:0",
                                 "-show_entries", "stream=" + entry, "-of", "csv=p=0", file.string()});
    return result.status == 0 ? std::stoll(result.output) : -1;
}

// The file's samples decoded by ffmpeg to 32-bit floats, interleaved.
inline std::vector<float> decodedSamples(const std::filesystem::path& file) {
    const auto result = runTool({ffmpegTool, "-nostdin", "-v", "error", "-i", file.string(), "-f", "f32le", "-"});
    std::vector<float> samples(result.output.size() / sizeof(float));
    std::memcpy(samples.data(), result.output.data(), samples.size() * sizeof(float));
    return samples;
}

inline std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFileBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace norvi::editor::testing
