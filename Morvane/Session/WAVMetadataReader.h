#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace morvane {

// Production-sound metadata of a WAV file: "SCENE", "TAKE", "TAPE" from iXML and the bext
// description's lines, "bext_description" and "originator" from bext. Never fails: what cannot be
// read is left out, and a walk cut short returns what it gathered. A chunk is read only as far as
// the file holds it, and an iXML chunk over 1 MiB is skipped.
struct WAVMetadataReader {
    using Metadata = std::map<std::string, std::string>;

    static Metadata read(const std::filesystem::path& url);
};

} // namespace morvane
