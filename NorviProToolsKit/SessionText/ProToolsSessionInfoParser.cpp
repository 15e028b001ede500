#include "NorviProToolsKit/SessionText/ProToolsSessionInfoParser.h"

#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/UTF8.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "NorviProToolsKit/Client/PTSLLog.h"
#include "NorviProToolsKit/Errors/SessionTextError.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace fs = std::filesystem;

namespace norvi::protools {
namespace {

constexpr std::string_view trackListing = "TRACKLISTING";
constexpr std::string_view onlineClips = "ONLINECLIPSINSESSION";
constexpr std::string_view onlineFiles = "ONLINEFILESINSESSION";
constexpr std::string_view offlineFiles = "OFFLINEFILESINSESSION";
constexpr std::array<std::string_view, 6> sectionKeys = {onlineFiles,  offlineFiles,      onlineClips,
                                                         trackListing, "PLUG-INSLISTING", "MARKERSLISTING"};
constexpr std::string_view trackNameLabel = "TRACK NAME:";

// NFC form for lookups, so canonically equivalent names meet.
std::string canonicalName(std::string_view text) {
    return kadro::UnicodeText::normalized(text);
}

// The text with CRLF pairs joined and, in another encoding than UTF-8, its odd bytes repaired: `input`
// itself when it needs neither, else a copy in `storage`.
std::string_view arrangementText(std::string_view input, std::string& storage) {
    const bool valid = kadro::UTF8::isValid(input);
    if (valid && input.find("\r\n") == std::string_view::npos) return input;
    storage = SessionTextParser::crlfJoined(valid ? std::string(input) : kadro::UTF8::repaired(std::string(input)));
    return storage;
}

// Byte length of a line break at `at`, or 0.
std::size_t lineBreakAt(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == '\n' || c == '\r' || c == '\f' || c == '\v') return 1;
    const auto rest = text.substr(at);
    if (rest.starts_with("\xC2\x85")) return 2; // next line
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9"))
        return 3; // line/paragraph separator
    return 0;
}

// The high bit of each of the eight bytes at `bytes` that is a line feed, vertical tab, form feed,
// carriage return or outside ASCII, the bytes that may start a line break; no other bit.
std::uint64_t breakMask(const char* bytes) {
    constexpr std::uint64_t ones = 0x0101010101010101, high = 0x8080808080808080;
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    const std::uint64_t low = word & ~high; // each byte below 0x80: sums below carry into no other byte
    const std::uint64_t fromLineFeed = low + ones * (0x80 - '\n');
    const std::uint64_t pastReturn = low + ones * (0x80 - '\r' - 1);
    return ((fromLineFeed & ~pastReturn) | word) & high;
}

// The first byte from `at` that may start a line break, or the text's end.
std::size_t nextBreakCandidate(std::string_view text, std::size_t at) {
    for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
        const auto mask = breakMask(text.data() + at);
        if (mask == 0) continue;
        if constexpr (std::endian::native == std::endian::little)
            return at + static_cast<std::size_t>(std::countr_zero(mask)) / 8;
        break;
    }
    constexpr std::string_view asciiStarts = "\n\r\f\v";
    for (; at < text.size(); ++at)
        if (static_cast<unsigned char>(text[at]) >= 0x80 || asciiStarts.find(text[at]) != std::string_view::npos) return at;
    return at;
}

std::string_view trimmedSpacesAndTabs(std::string_view text) {
    // Cells are padded with runs of spaces: eight of them go at a time.
    constexpr std::string_view eightSpaces = "        ";
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (text.starts_with(eightSpaces)) text.remove_prefix(eightSpaces.size());
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (text.ends_with(eightSpaces)) text.remove_suffix(eightSpaces.size());
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The line's tab-separated cells, trimmed, into `cells`, whose storage is kept.
void cellsInto(std::string_view line, std::vector<std::string_view>& cells) {
    cells.clear();
    for (std::size_t from = 0;;) {
        const auto tab = line.find('\t', from);
        cells.push_back(
            trimmedSpacesAndTabs(line.substr(from, tab == std::string_view::npos ? tab : tab - from)));
        if (tab == std::string_view::npos) return;
        from = tab + 1;
    }
}

std::vector<std::string_view> cellsOf(std::string_view line) {
    std::vector<std::string_view> cells;
    cellsInto(line, cells);
    return cells;
}

// The key of an ASCII line in `buffer`; nothing when a byte outside ASCII comes first.
std::optional<std::string_view> asciiKeyPrefix(std::string_view line, std::size_t limit, std::span<char> buffer) {
    std::size_t size = 0;
    for (const char byte : line) {
        if (size > limit || size == buffer.size()) break;
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x80) return std::nullopt;
        if (c != ' ' && !(c >= '\t' && c <= '\r')) buffer[size++] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    return std::string_view(buffer.data(), size);
}

// The line's key (white space removed, upper-cased), cut after `limit` bytes: enough to tell a section
// title or a table heading, whose keys are short.
std::string unicodeKeyPrefix(std::string_view line, std::size_t limit) {
    std::string key;
    bool ascii = true;
    for (std::size_t at = 0; at < line.size() && key.size() <= limit;) {
        const auto c = static_cast<unsigned char>(line[at]);
        if (c < 0x80) {
            if (c != ' ' && !(c >= '\t' && c <= '\r'))
                key += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            ++at;
            continue;
        }
        ascii = false;
        auto length = kadro::UnicodeText::firstCharacterLength(line.substr(at));
        if (length == 0) length = 1;
        // A character is white space when trimming leaves nothing of it.
        const auto character = line.substr(at, length);
        if (!kadro::UnicodeText::trimmed(character).empty()) key += character;
        at += length;
    }
    return ascii ? key : kadro::UnicodeText::upperCased(key);
}

// Long enough to hold every section key and "CHANNEL" with room to spare, so a longer line is no title.
constexpr std::size_t keyLimit = 24;

// A line's key cut after `keyLimit` bytes, built on the stack when the line starts in ASCII.
class LineKey {
public:
    explicit LineKey(std::string_view line) {
        if (const auto first = leadingASCII(line); first && !mayStartKey(*first)) {
            // No key that counts starts with this letter: its first letter alone tells it from them.
            buffer_[0] = *first;
            view_ = std::string_view(buffer_, 1);
        } else if (const auto key = asciiKeyPrefix(line, keyLimit, buffer_)) {
            view_ = *key;
        } else {
            fallback_ = unicodeKeyPrefix(line, keyLimit);
            view_ = fallback_;
        }
    }
    LineKey(const LineKey&) = delete;
    LineKey& operator=(const LineKey&) = delete;

    std::string_view view() const { return view_; }

private:
    // The first byte after ASCII white space, upper-cased, when it is ASCII.
    static std::optional<char> leadingASCII(std::string_view line) {
        for (const char byte : line) {
            const auto c = static_cast<unsigned char>(byte);
            if (c >= 0x80) return std::nullopt;
            if (c != ' ' && !(c >= '\t' && c <= '\r')) return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        }
        return std::nullopt;
    }
    // The first letters of the section keys and of "CHANNEL".
    static bool mayStartKey(char c) { return c == 'O' || c == 'T' || c == 'P' || c == 'M' || c == 'C'; }

    char buffer_[keyLimit + 1]; // the loop stops once the key is longer than the limit
    std::string fallback_;
    std::string_view view_;
};

bool isSectionKey(std::string_view key) {
    return std::find(sectionKeys.begin(), sectionKeys.end(), key) != sectionKeys.end();
}

bool endsWithAAF(std::string_view name) {
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    for (auto& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".aaf";
}

// Calls `row` for each line inside the sections whose keys `reads` accepts; any section key switches.
template <typename Reads, typename Row>
void eachSectionLine(const std::vector<std::string_view>& lines, Reads reads, Row row) {
    bool reading = false;
    for (auto line : lines) {
        const LineKey lineKey(line);
        const auto key = lineKey.view();
        if (isSectionKey(key)) {
            reading = reads(key);
            continue;
        }
        if (reading) row(line);
    }
}

std::optional<double> timePart(std::string_view part) {
    // Whole numbers, the usual parts, read exactly without the floating-point reader.
    if (!part.empty() && part.size() <= 15 && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::int64_t whole = 0;
        for (const char c : part)
            whole = whole * 10 + (c - '0');
        return static_cast<double>(whole);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (ec != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The unread time forms: bars|beats, feet+frames, and bare sample counts.
std::optional<SessionTextError::Kind> foreignTimeForm(std::string_view cell) {
    using Kind = SessionTextError::Kind;
    if (cell.find('|') != std::string_view::npos) return Kind::barsBeats;
    if (cell.find('+') != std::string_view::npos) return Kind::feetFrames;
    if (!cell.empty() && cell.find_first_not_of("0123456789") == std::string_view::npos) return Kind::samples;
    return std::nullopt;
}

bool itemExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// Whether `folder` exists, asked of the file system once per folder.
bool knownToExist(const fs::path& folder, std::unordered_map<std::string, bool>& known) {
    const auto [answer, added] = known.try_emplace(folder.native(), false);
    if (added) answer->second = itemExists(folder);
    return answer->second;
}

// Whether `fileName` exists in `folder`; a file is asked about only in a folder that exists, since a
// relative name below a missing folder cannot exist.
bool fileExistsIn(const fs::path& folder, const std::string& fileName, std::unordered_map<std::string, bool>& known) {
    const bool relative = !fileName.starts_with('/');
    if (!folder.empty() && relative && !knownToExist(folder, known)) return false;
    return itemExists(folder / fileName);
}

fs::path standardisedFolder(const fs::path& folder) {
    auto out = folder.lexically_normal();
    if (out.has_relative_path() && !out.has_filename()) out = out.parent_path();
    return out;
}

// The clip map's file for the name, else the one of the longest clip-map name it begins with; an ASCII
// name, its own canonical form, is looked up without a copy.
const std::string* fileOfClip(std::string_view clipName, const ProToolsSessionInfoParser::ClipFileMap& clips) {
    std::string canonical;
    std::string_view name = clipName;
    if (std::any_of(clipName.begin(), clipName.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        name = canonical = canonicalName(clipName);
    // The exact name first, then ever shorter prefixes: the first hit is the longest.
    for (; !name.empty(); name.remove_suffix(1))
        if (const auto it = clips.find(name); it != clips.end()) return &it->second;
    return nullptr;
}

// The state of one parse: the open track, its table and the counters of the log line. The lines it
// reads must outlive it.
class ListingReader {
public:
    ListingReader(const ProToolsSessionInfoParser::ClipFileMap& clips,
                  ProToolsSessionInfoParser::SourceResolver& files)
        : clips_(clips), files_(files) {}

    void read(std::string_view line) {
        const LineKey lineKey(line);
        const auto key = lineKey.view();
        const auto trimmed = trimmedSpacesAndTabs(line);
        if (isSectionKey(key)) {
            close();
            inListing_ = key == trackListing;
            clear();
        } else if (!inListing_) {
            return;
        } else if (trimmed.starts_with(trackNameLabel)) {
            close();
            openName_ = trackName(trimmed);
            openClips_.clear();
            inTable_ = false;
        } else if (key.starts_with("CHANNEL")) {
            inTable_ = true;
        } else if (trimmed.empty()) {
            // Blank lines end the rows of one channel; the next channel's rows of the open track may follow.
        } else if (inTable_) {
            readRow(line);
        } else {
            inTable_ = false;
        }
    }

    std::vector<SessionTrackImport> finish() {
        close();
        return std::move(tracks_);
    }

    std::int64_t rows = 0;
    std::int64_t joinMisses = 0;
    std::int64_t timeFailures = 0;

private:
    static std::string trackName(std::string_view trimmed) {
        std::string name(trimmed);
        for (auto at = name.find(trackNameLabel); at != std::string::npos; at = name.find(trackNameLabel, at))
            name.erase(at, trackNameLabel.size());
        return std::string(trimmedSpacesAndTabs(name));
    }

    void close() {
        if (!openName_) return;
        tracks_.push_back({std::move(*openName_), std::move(openClips_)});
        openName_.reset();
        openClips_.clear();
    }

    void clear() {
        openName_.reset();
        inTable_ = false;
        openClips_.clear();
    }

    void readRow(std::string_view line) {
        cellsInto(line, cells_);
        const auto& cells = cells_;
        if (cells.size() < 4) return;
        ++rows;
        if (const auto foreign = foreignTimeForm(cells[3])) throw SessionTextError(*foreign);
        auto& clip = clipFile(cells[2]);
        if (!clip.source) {
            ++joinMisses;
            return;
        }
        const auto start = ProToolsSessionInfoParser::parseTime(cells[3]);
        if (!start) {
            ++timeFailures;
            return;
        }
        auto duration = cells.size() >= 6 ? ProToolsSessionInfoParser::parseTime(cells[5]) : std::nullopt;
        if (!duration && cells.size() >= 5)
            if (const auto end = ProToolsSessionInfoParser::parseTime(cells[4])) duration = *end - *start;
        if (duration && !(*duration >= 0)) duration = 0;
        const auto channel = SessionTextParser::integer(trimmedSpacesAndTabs(cells[0])).value_or(1);
        if (!clip.url) clip.url = &urlOf(*clip.source);
        openClips_.push_back(
            {*clip.url, *start, duration, 0, std::string(cells[2]), std::max<std::int64_t>(channel, 1)});
    }

    // What a clip-name cell joins to: the clip map's file, and its path (held by the resolver) once a
    // row has asked for it.
    struct ClipFile {
        const std::string* source = nullptr;
        const fs::path* url = nullptr;
    };
    ClipFile& clipFile(std::string_view clipName) {
        const auto [known, added] = clipFiles_.try_emplace(clipName);
        if (added) known->second.source = fileOfClip(clipName, clips_);
        return known->second;
    }

    // The resolver's path of a clip map's file, asked of it once per file.
    const fs::path& urlOf(const std::string& source) {
        const auto [known, added] = urlOfSource_.try_emplace(source, nullptr);
        if (added) known->second = &files_.url(source);
        return *known->second;
    }

    const ProToolsSessionInfoParser::ClipFileMap& clips_;
    ProToolsSessionInfoParser::SourceResolver& files_;
    std::unordered_map<std::string_view, const fs::path*> urlOfSource_; // viewing the clip map's values
    std::vector<SessionTrackImport> tracks_;
    std::optional<std::string> openName_;
    std::vector<SessionClipImport> openClips_;
    std::vector<std::string_view> cells_; // of the row being read
    // By clip-name cell, viewing the text, which outlives the reader.
    std::unordered_map<std::string_view, ClipFile> clipFiles_;
    bool inListing_ = false;
    bool inTable_ = false;
};

std::string countText(std::size_t value) {
    return kadro::decimalText(static_cast<std::int64_t>(value));
}

} // namespace

std::string ProToolsSessionInfoParser::sectionKey(std::string_view line) {
    return unicodeKeyPrefix(line, std::string::npos);
}

bool ProToolsSessionInfoParser::isSectionHeader(std::string_view line) {
    return isSectionKey(LineKey(line).view());
}

std::vector<std::string_view> ProToolsSessionInfoParser::lines(std::string_view text) {
    // The first bytes of every line break: the ASCII ones, then those of U+0085 and U+2028/U+2029.
    static constexpr auto breakStarts = [] {
        std::array<bool, 256> starts{};
        for (const unsigned char c : std::string_view("\n\r\f\v\xC2\xE2")) starts[c] = true;
        return starts;
    }();
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (std::size_t at = nextBreakCandidate(text, 0); at < text.size(); at = nextBreakCandidate(text, at)) {
        if (!breakStarts[static_cast<unsigned char>(text[at])]) {
            ++at;
        } else if (const auto length = lineBreakAt(text, at)) {
            out.push_back(text.substr(from, at - from));
            at += length;
            from = at;
        } else {
            ++at;
        }
    }
    out.push_back(text.substr(from));
    return out;
}

ProToolsSessionInfoParser::ClipFileMap
ProToolsSessionInfoParser::clipFileMap(const std::vector<std::string_view>& lines) {
    ClipFileMap clips;
    std::vector<std::string_view> cells;
    eachSectionLine(
        lines, [](std::string_view key) { return key == onlineClips; },
        [&](std::string_view line) {
            if (trimmedSpacesAndTabs(line).empty()) return;
            cellsInto(line, cells);
            if (cells.size() >= 2 && !cells[0].empty() && cells[0] != "CLIP NAME")
                clips[canonicalName(cells[0])] = std::string(cells[1]);
        });
    return clips;
}

ProToolsSessionInfoParser::FileLocations
ProToolsSessionInfoParser::fileLocations(const std::vector<std::string_view>& lines) {
    FileLocations locations;
    std::vector<std::string_view> cells;
    eachSectionLine(
        lines, [](std::string_view key) { return key == onlineFiles || key == offlineFiles; },
        [&](std::string_view line) {
            cellsInto(line, cells);
            if (cells.size() < 2) return;
            const auto name = cells.front();
            const auto location = cells.back();
            if (name.empty() || location.empty() || name == "Filename" || location == "Location") return;
            auto& list = locations[canonicalName(name)];
            if (std::find(list.begin(), list.end(), location) == list.end()) list.emplace_back(location);
        });
    return locations;
}

std::optional<std::string> ProToolsSessionInfoParser::resolveFile(std::string_view clipName,
                                                                  const ClipFileMap& clips) {
    if (const auto* file = fileOfClip(clipName, clips)) return *file;
    return std::nullopt;
}

std::optional<double> ProToolsSessionInfoParser::parseTime(std::string_view cell) {
    std::array<double, 4> parts{};
    std::size_t count = 0;
    for (std::size_t from = 0; from <= cell.size();) {
        const auto colon = std::min(cell.find(':', from), cell.size());
        if (colon > from) {
            const auto value = timePart(cell.substr(from, colon - from));
            if (!value || count == parts.size()) return std::nullopt; // more than four parts read as none
            parts[count++] = *value;
        }
        from = colon + 1;
    }
    switch (count) {
    case 1:
        return parts[0] <= 86400 ? std::optional(parts[0]) : std::nullopt;
    case 2:
        return parts[0] * 60 + parts[1];
    case 3:
    case 4:
        return parts[0] * 3600 + parts[1] * 60 + parts[2];
    default:
        return std::nullopt;
    }
}

std::vector<fs::path> ProToolsSessionInfoParser::posixDirectories(std::string_view hfsPath) {
    const auto candidates = SessionTextParser::posixCandidates(hfsPath);
    if (candidates.size() < 2) return {}; // no part: the text parser's lone "/"
    std::vector<fs::path> out;
    for (auto folder : candidates) {
        if (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
        out.emplace_back(std::move(folder));
    }
    return out;
}

const fs::path& ProToolsSessionInfoParser::SourceResolver::url(const std::string& fileName) {
    auto key = canonicalName(fileName);
    if (const auto hit = byFile.find(key); hit != byFile.end()) return hit->second;

    const auto resolve = [&]() -> fs::path {
        const auto known = locations.find(key);
        if (known == locations.end() || known->second.empty()) return audioFolder / fileName;
        for (const auto& location : known->second)
            if (const auto found = byHFSDirectory.find(location); found != byHFSDirectory.end())
                if (fileExistsIn(found->second, fileName, folderExists)) return found->second / fileName;
        std::vector<std::pair<const fs::path*, const std::string*>> candidates;
        for (const auto& location : known->second) {
            auto [folders, added] = foldersOfLocation.try_emplace(location);
            if (added) folders->second = posixDirectories(location);
            for (const auto& folder : folders->second)
                candidates.emplace_back(&folder, &location);
        }
        candidates.emplace_back(&audioFolder, nullptr);
        for (const auto& [folder, location] : candidates) {
            if (!fileExistsIn(*folder, fileName, folderExists)) continue;
            if (location) byHFSDirectory[*location] = *folder;
            return *folder / fileName;
        }
        for (const auto& candidate : candidates)
            if (knownToExist(*candidate.first, folderExists)) return *candidate.first / fileName;
        return audioFolder / fileName;
    };

    auto resolved = resolve();
    const auto& result = byFile.emplace(std::move(key), std::move(resolved)).first->second;
    if (!standardAudioFolder) standardAudioFolder = standardisedFolder(audioFolder);
    const auto parent = result.parent_path();
    const auto [outside, added] = outsideTheSessionFolder.try_emplace(parent.native(), false);
    if (added) outside->second = standardisedFolder(parent) != *standardAudioFolder;
    if (outside->second) ++resolvedOutsideTheSessionFolder;
    return result;
}

std::vector<SessionTrackImport> ProToolsSessionInfoParser::parse(std::string_view input,
                                                                 const fs::path& audioFolder) {
    std::string storage;
    const auto all = lines(arrangementText(input, storage));
    const auto clips = clipFileMap(all);
    SourceResolver files{audioFolder, fileLocations(all), 0, {}, {}};
    ListingReader reader(clips, files);
    for (auto line : all)
        reader.read(line);
    auto tracks = reader.finish();

    std::size_t clipCount = 0;
    for (const auto& track : tracks)
        clipCount += track.clips.size();
    PTSLLog::info("ProToolsSessionInfoParser: " + countText(tracks.size()) + " tracks, " +
                  countText(clipCount) + " clips | clipMap=" + countText(clips.size()) + " rows=" +
                  kadro::decimalText(reader.rows) + " joinMisses=" + kadro::decimalText(reader.joinMisses) +
                  " timeFails=" + kadro::decimalText(reader.timeFailures) +
                  " elsewhere=" + kadro::decimalText(files.resolvedOutsideTheSessionFolder));
    return tracks;
}

bool ProToolsSessionInfoParser::referencesAAFMedia(std::string_view input) {
    std::string storage;
    const auto all = lines(arrangementText(input, storage));
    for (const auto& [clip, file] : clipFileMap(all))
        if (endsWithAAF(file)) return true;
    bool found = false;
    eachSectionLine(
        all, [](std::string_view key) { return key == onlineFiles || key == offlineFiles; },
        [&](std::string_view line) {
            const auto cells = cellsOf(line);
            found = found || endsWithAAF(cells.front());
        });
    return found;
}

} // namespace norvi::protools
