#pragma once
// What the file check says of an AAF's media before Pro Tools imports it: embedded in the file, linked
// files that are all found, or media Pro Tools may not find (only then can its Missing Files dialog come).
#include <filesystem>

namespace kadro {

class AAFMediaPresence {
public:
    enum class Kind {
        embedded,    // the file holds essence of its own
        linkedFound, // every linked file is at the path its link names
        mayBeMissing // a linked file is elsewhere or nowhere, the file names no media, or it cannot be read
    };

    // Reads the file's object model; never throws.
    static Kind of(const std::filesystem::path& aaf) noexcept;
    static bool isAllFound(Kind kind) { return kind != Kind::mayBeMissing; }
};

} // namespace kadro
