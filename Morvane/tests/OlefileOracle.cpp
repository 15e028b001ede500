/*
 * Builds the same path-keyed map of a container's storages and streams from two sources, so that a
 * plain comparison finds differences. On one side olefileViews spreads the files over child Python
 * processes and collects their JSON through pipes, and viewFromOracle turns one file's object into
 * the map. On the other side viewFromReader walks the directory tree of an open CFBFile and hashes
 * the stream bytes. A started program must go to finishProgram once, which closes its pipe and
 * reaps the process.
 */
#include "Morvane/tests/OlefileOracle.h"

#include "KadroShared/Core/Coding/HexText.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include "KadroShared/Testing/BuildPaths.h"

extern char** environ;

namespace morvane::testing {
namespace {

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts)
        out += (out.empty() ? "" : "/") + part;
    return out;
}

// The one path vector is shared by the whole recursion: each child pushes its name and pops it
// again, so on return it holds what the caller passed in. Entries of other types add nothing to
// the view.
void addChildren(const CFBFile& file, std::int64_t index, std::vector<std::string>& path,
                 ContainerView& view) {
    for (const auto& child : file.children(index)) {
        const auto& entry = child.entry;
        path.push_back(entry.name);
        if (entry.type == CFBDirectoryEntry::EntryType::stream) {
            view[joined(path)] = {"stream", entry.byteSize, sha256Hex(file.streamBytes(entry))};
        } else if (entry.type == CFBDirectoryEntry::EntryType::storage) {
            view[joined(path)] = {"storage", 0, {}};
            addChildren(file, child.index, path, view);
        }
        path.pop_back();
    }
}

} // namespace

RunningProgram startProgram(const std::vector<std::string>& argv) {
    int pipeFds[2];
    // Both ends close on exec; the child keeps just the copy that dup2 puts on its standard
    // output.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv.at(0).c_str(), &actions, nullptr, args.data(), environ);
    // The parent gives up its write end whether or not the spawn worked; while it stayed open,
    // finishProgram would never read an end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        throw std::runtime_error("cannot run " + argv[0]);
    }
    return {pid, pipeFds[0]};
}

// Output is drained before the wait, because a child blocked on a full pipe would never exit. A
// program ended by a signal reports -1.
std::pair<std::string, int> finishProgram(RunningProgram program) {
    std::string output;
    std::array<char, 65536> buffer{};
    for (ssize_t n; (n = ::read(program.outputFd, buffer.data(), buffer.size())) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        output.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(program.outputFd);
    int status = 0;
    while (::waitpid(program.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

std::pair<std::string, int> runProgram(const std::vector<std::string>& argv) {
    return finishProgram(startProgram(argv));
}

nlohmann::json olefileViews(const std::vector<std::filesystem::path>& files, bool strict, const std::string& script) {
    // A few interpreters side by side; each prints its share, read back in order.
    const std::size_t workers = std::min<std::size_t>(4, std::max<std::size_t>(files.size(), 1));
    std::vector<RunningProgram> running;
    for (std::size_t w = 0; w < workers; ++w) {
        std::vector<std::string> argv{"/usr/bin/python3", std::string(kadro::testing::build::sourceDir) +
                                                              "/Morvane/tests/" + script};
        if (strict) argv.push_back("--strict");
        // Files are dealt out in turn: with 10 files and 4 workers, worker 1 gets files 1, 5 and
        // 9.
        for (std::size_t i = w; i < files.size(); i += workers)
            argv.push_back(files[i].string());
        running.push_back(startProgram(argv));
    }
    std::vector<nlohmann::json> shares;
    for (auto& program : running) {
        const auto [output, status] = finishProgram(program);
        if (status != 0) throw std::runtime_error(script + " exited with status " + std::to_string(status));
        shares.push_back(nlohmann::json::parse(output));
    }
    auto views = nlohmann::json::array();
    // Undoes the dealing: file 9 of 10 is shares[1][2], the third result of worker 1.
    for (std::size_t i = 0; i < files.size(); ++i)
        views.push_back(shares[i % workers][i / workers]);
    return views;
}

ContainerView viewFromOracle(const nlohmann::json& fileView) {
    ContainerView view;
    if (fileView.contains("error")) throw std::runtime_error(fileView["error"].get<std::string>());
    for (const auto& e : fileView["entries"]) {
        // A storage keeps size 0 and an empty digest, just as addChildren records it, so the items
        // compare equal.
        ContainerItem item{e["type"].get<std::string>(), 0, {}};
        if (item.type == "stream") {
            item.size = e["size"].get<std::uint64_t>();
            item.sha256 = e["sha256"].get<std::string>();
        }
        view[joined(e["path"].get<std::vector<std::string>>())] = item;
    }
    return view;
}

ContainerView viewFromReader(const CFBFile& file) {
    ContainerView view;
    std::vector<std::string> path;
    // The walk starts below entry 0, the root, which gets no item of its own.
    addChildren(file, 0, path, view);
    return view;
}

std::string sha256Hex(const Bytes& bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return kadro::lowerHex(std::span<const std::uint8_t>(digest.data(), length));
}

std::vector<std::filesystem::path> aafFilesUnder(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& item : std::filesystem::recursive_directory_iterator(dir)) {
        auto ext = item.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (item.is_regular_file() && ext == ".aaf") out.push_back(item.path());
    }
    // Directory iteration has no defined order, so sorting makes the list repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace morvane::testing
