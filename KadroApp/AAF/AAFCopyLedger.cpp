/*
 * Keeps one small text file per renamed AAF copy, named by a hash of the copy's path and holding
 * that path as its content. Recording and discarding reach the entry through the hash, while the
 * sweep reads the path back from the content. Both removers delete a file only when its name has
 * the form of a copy, so an entry naming something else costs only the entry.
 */
#include "KadroApp/AAF/AAFCopyLedger.h"

#include "KadroShared/Core/Config/AppSupportLocation.h"
#include "KadroShared/Core/Utils/AtomicFile.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/RegularExpression.h"

#include <fmt/format.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace kadro {

namespace fs = std::filesystem;

namespace {

fs::path entryOf(const fs::path& copy) {
    // The path's spelling is what is hashed: record and discard must be given the same text, as
    // "/a/x.aaf" and "/a/./x.aaf" lead to two entries.
    return AAFCopyLedger::folder() / fmt::format("{:016x}.path", std::hash<std::string>{}(copy.string()));
}

bool namedAsCopy(const fs::path& path) {
    // "Mix.kadro-0A1B2C3D.aaf" matches; lower-case digits or only seven of them do not.
    static const RegularExpression copyName(R"(\.kadro-[0-9A-F]{8}\.[^/]*$)");
    return copyName.contains(path.filename().string());
}

} // namespace

fs::path AAFCopyLedger::folder() { return AppSupportLocation::directory() / "AAFCopies"; }

void AAFCopyLedger::record(const fs::path& copy) {
    fs::create_directories(folder());
    AtomicFile::write(entryOf(copy), copy.string());
}

void AAFCopyLedger::discard(const fs::path& copy) noexcept {
    std::error_code ignored;
    const auto entry = entryOf(copy);
    if (!fs::exists(entry, ignored)) return;
    // The copy goes before its entry, so that a stop between the two still leaves the sweep
    // something to find.
    if (namedAsCopy(copy)) fs::remove(copy, ignored);
    fs::remove(entry, ignored);
}

std::size_t AAFCopyLedger::sweep() noexcept {
    std::size_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder(), error), end; !error && it != end; it.increment(error)) {
        const auto entry = it->path();
        if (entry.extension() != ".path") continue;
        std::ifstream in(entry, std::ios::binary);
        const fs::path copy(std::string(std::istreambuf_iterator<char>(in), {}));
        std::error_code ignored;
        // symlink_status does not follow links, so a link that bears a copy's name stays.
        if (copy.is_absolute() && namedAsCopy(copy) && fs::is_regular_file(fs::symlink_status(copy, ignored)) &&
            fs::remove(copy, ignored)) {
            ++removed;
            Log::aaf().info("[Import] Removed the temporary AAF a past job left beside its source: " + copy.string());
        }
        fs::remove(entry, ignored);
    }
    return removed;
}

} // namespace kadro
