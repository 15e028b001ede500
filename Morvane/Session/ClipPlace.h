#pragma once
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Models/AAFSessionPayload.h"
#include "Morvane/Session/DocumentTiming.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace morvane {

class TextMembers;

// One audio clip of a session document: its record, and its object's members (the record's and the
// document's own).
struct ClipPlace {
    using Path = std::filesystem::path;
    using Metadata = std::map<std::string, std::string>;

    const AAFClipParser::Clip& clip;
    std::int64_t index;
    const std::string& name;
    const DocumentTiming& timing;
    const std::optional<Path>& essenceFile;
    const Metadata* wavKeys;   // those of the WAV file it plays, if any
    std::int64_t sourceOffset; // in the file it plays, before any cut
    const Path* cutFile;       // the file of its range alone the extraction cut, if any

    // Texts as the AAF and the disk give them. The record and the members are written from one table.
    AAFSessionPayload::Clip record() const;
    const Path* playedFile() const { return cutFile ? cutFile : essenceFile ? &*essenceFile : nullptr; }
    void members(TextMembers& out) const;

private:
    struct Shared;
    template <class Visit> void table(Visit& visit, const Shared& shared) const;
};

} // namespace morvane
