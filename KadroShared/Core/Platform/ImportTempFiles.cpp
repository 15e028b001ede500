/*
 * Makes and removes job folders under one common folder in the private temporary root. Removal
 * resolves the paths to canonical form and compares them before it deletes, so a path that leads
 * elsewhere through ".." or a linked folder is left alone. No record of the jobs is kept: the
 * place on disk alone decides what may go.
 */
#include "KadroShared/Core/Platform/ImportTempFiles.h"

#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace kadro {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// `inner` lies inside `outer` or is `outer` (both canonical).
bool isWithin(const fs::path& inner, const fs::path& outer) {
    // Whole path components are compared, so "/t/ab" does not count as inside "/t/a".
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}

} // namespace

fs::path ImportTempFiles::root() { return privateTemporaryRoot() / std::string(rootName); }

fs::path ImportTempFiles::directory() {
    const fs::path common = root();
    if (::mkdir(common.c_str(), 0700) != 0 && errno != EEXIST) fail("cannot create the import folder", common, errno);
    struct stat st {};
    // EEXIST also covers a file or a link of that name; lstat does not follow a link, so the next
    // test refuses both.
    if (::lstat(common.c_str(), &st) != 0) fail("cannot inspect the import folder", common, errno);
    if (!S_ISDIR(st.st_mode)) fail("the import folder is not a folder", common, ENOTDIR);
    for (;;) {
        const fs::path job = common / Uuid::random().text();
        if (::mkdir(job.c_str(), 0700) == 0) return job;
        // A taken name only leads to another UUID, so the folder returned is one that this call
        // made.
        if (errno != EEXIST) fail("cannot create an import job folder", job, errno);
    }
}

void ImportTempFiles::discard(const fs::path& temporaryAAF) noexcept {
    try {
        std::error_code ec;
        const fs::path name = temporaryAAF.filename();
        if (name.empty() || name == "." || name == "..") return;
        const fs::path commonRoot = fs::canonical(root(), ec);
        if (ec) return;
        // Only the parent is resolved: if the last component is a link, the link is what gets
        // removed, not its target.
        const fs::path parent = fs::canonical(fs::absolute(temporaryAAF).parent_path(), ec);
        if (ec || !isWithin(parent, commonRoot)) return; // not ours: leave it alone
        // With the common folder R, "R/job/a.aaf" removes "R/job", while "R/a.aaf" and
        // "R/job/sub/a.aaf" lose only the file.
        if (parent.parent_path() == commonRoot)
            fs::remove_all(parent, ec); // the job folder and everything in it
        else
            fs::remove(parent / name, ec);
    } catch (...) {
        // allocation failures and the like: discarding is best effort
    }
}

void ImportTempFiles::discardJob(const fs::path& jobFolder) noexcept {
    try {
        std::error_code ec;
        const fs::path commonRoot = fs::canonical(root(), ec);
        // The link test must come before canonical, which would follow the link and judge its
        // target instead.
        if (ec || fs::is_symlink(jobFolder, ec)) return;
        const fs::path job = fs::canonical(jobFolder, ec);
        if (ec || job.parent_path() != commonRoot || !fs::is_directory(job, ec)) return;
        fs::remove_all(job, ec);
    } catch (...) {
        // best effort, as discard
    }
}

} // namespace kadro
