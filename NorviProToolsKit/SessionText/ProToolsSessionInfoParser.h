#pragma once
// Reads the session-info text exported with times in minutes and seconds (or timecode) into the open
// session's arrangement: per track of the track listing (SessionTrackBlock), its clips with the audio
// file each one plays, in seconds from the session's start. What does not read is left out and counted
// in one log line.
#include "KadroShared/Core/Utils/SharedPath.h"
#include "NorviProToolsKit/SessionText/SessionTrackImport.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace norvi::protools {

class ProToolsSessionInfoParser {
public:
    // Hashes a key and a view of one alike, so a lookup by view makes no string.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    // Clip name → source file name; file name → its locations (colon-separated paths), in order.
    // Keys are in canonical (NFC) form.
    using ClipFileMap = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;
    using FileLocations = std::unordered_map<std::string, std::vector<std::string>>;

    // Finds each distinct file name once per parse, trying the folder where an earlier file of the
    // same location was found first; each folder's existence is asked once.
    struct SourceResolver {
        std::filesystem::path audioFolder;
        FileLocations locations;
        std::int64_t resolvedOutsideTheSessionFolder = 0;
        std::unordered_map<std::string, kadro::SharedPath> byFile; // the clips of one file share its path
        std::unordered_map<std::string, std::filesystem::path> byHFSDirectory;
        // Whether each folder asked about exists: a file is looked for only in folders that do.
        std::unordered_map<std::string, bool> folderExists{};
        // The POSIX folders of each location, and the audio folder's standard form, worked out once.
        std::unordered_map<std::string, std::vector<std::filesystem::path>> foldersOfLocation{};
        std::optional<std::filesystem::path> standardAudioFolder{};
        // Whether each result folder asked about lies outside the audio folder.
        std::unordered_map<std::string, bool> outsideTheSessionFolder{};

        // The path is held here and stays valid for the resolver's life.
        const kadro::SharedPath& url(const std::string& fileName);
    };

    // Tracks in the order of the listing. Windows line ends read as line feeds. Throws
    // SessionTextError when the event times are samples, feet+frames or bars|beats.
    static std::vector<SessionTrackImport> parse(std::string_view text,
                                                 const std::filesystem::path& audioFolder);

    // Whether the clip list or the file lists name a file ending in ".aaf" (any case).
    static bool referencesAAFMedia(std::string_view text);

    // The line without any white space, upper-cased.
    static std::string sectionKey(std::string_view line);
    static bool isSectionHeader(std::string_view line);
    // Lines cut at every line-break character; `text` is expected with its CRLF pairs already joined.
    static std::vector<std::string_view> lines(std::string_view text);
    static ClipFileMap clipFileMap(const std::vector<std::string_view>& lines);
    static FileLocations fileLocations(const std::vector<std::string_view>& lines);
    // The clip map's entry for the name, else the one of the longest clip-map name it begins with.
    static std::optional<std::string> resolveFile(std::string_view clipName, const ClipFileMap& clips);
    // "s", "m:s" or "h:m:s" → seconds, as TimecodeText::Elapsed::loose reads them; none when it does not
    // read (timecode reads through the header's rates, SessionTextTimes).
    static std::optional<double> parseTime(std::string_view cell);
    // "/Volumes/<all parts>" and "/<all but the volume>"; none for a location without parts.
    static std::vector<std::filesystem::path> posixDirectories(std::string_view hfsPath);
};

} // namespace norvi::protools
