/*
 * Writes output files through AtomicFile and builds file names of bounded length. Both forms of
 * write end in a commit that flushes content only, so flushFolder has to follow the last commit
 * for the names to be flushed too.
 */
#include "Morvane/Extraction/OutputFile.h"

#include "KadroShared/Core/Utils/AtomicFile.h"
#include "KadroShared/Core/Utils/UTF8Scalars.h"

namespace fs = std::filesystem;

namespace morvane {

void OutputFile::write(const fs::path& file, std::span<const std::uint8_t> bytes) {
    write(file, [bytes](const Sink& sink) { sink(bytes); });
}

void OutputFile::write(const fs::path& file, const std::function<void(const Sink&)>& produce) {
    kadro::AtomicFile output(file);
    produce([&output](std::span<const std::uint8_t> bytes) { output.append(bytes); });
    commit(output);
}

void OutputFile::commit(kadro::AtomicFile& file) {
    file.commit(kadro::AtomicFile::Flush::content);
}

void OutputFile::commit(kadro::AtomicFile& file, const fs::path& target) {
    file.commit(target, kadro::AtomicFile::Flush::content);
}

void OutputFile::flushFolder(const fs::path& folder) {
    kadro::AtomicFile::flushFolder(folder);
}

bool OutputFile::isEmpty(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    // Any error counts as empty, so a file whose size cannot be asked is treated like a missing
    // one.
    return error || size == 0;
}

std::string OutputFile::fittedName(std::string_view stem, std::string_view suffix) {
    // Six bytes short of the longest name, as output names have always been.
    constexpr std::size_t maxName = 255 - 6;
    // Guarded because the unsigned subtraction would wrap for a long suffix. With ".wav" the stem
    // may take 249 - 4 = 245 bytes.
    const std::size_t room = suffix.size() >= maxName ? 0 : maxName - suffix.size();
    const std::size_t keep = kadro::UTF8Scalars::prefixLength(stem, room);
    return std::string(stem.substr(0, keep)) + std::string(suffix);
}

} // namespace morvane
