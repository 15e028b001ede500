#include "NorviProToolsKit/SessionText/ProToolsSessionInfoParser.h"

#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/TimecodeText.h"
#include "KadroShared/Core/Utils/UTF8.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "NorviProToolsKit/Envelope/PTSLLog.h"
#include "NorviProToolsKit/Errors/SessionTextError.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"
#include "NorviProToolsKit/SessionText/SessionTextReader.h"
#include "NorviProToolsKit/SessionText/SessionTextTimes.h"
#include "NorviProToolsKit/SessionText/SessionTrackBlock.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace fs = std::filesystem;

namespace norvi::protools {
namespace {

using Reader = SessionTextReader;
using LineKey = Reader::LineKey;
constexpr auto trackListing = Reader::trackListing;
constexpr auto onlineClips = Reader::onlineClips;
constexpr auto onlineFiles = Reader::onlineFiles;
constexpr auto offlineFiles = Reader::offlineFiles;

// NFC form for lookups, so canonically equivalent names meet.
std::string canonicalName(std::string_view text) {
    return kadro::UnicodeText::normalized(text);
}

// The text with CRLF pairs joined and, in another encoding than UTF-8, its odd bytes repaired: `input`
// itself when it needs neither, else a copy in `storage`. Only what follows the leading ASCII run is
// checked and repaired.
std::string_view arrangementText(std::string_view input, std::string& storage) {
    const auto ascii = Reader::asciiLength(input);
    const auto rest = input.substr(ascii);
    const bool valid = kadro::UTF8::isValid(rest);
    if (valid && input.find("\r\n") == std::string_view::npos) return input;
    storage = Reader::crlfJoined(valid ? std::string(input)
                                       : std::string(input.substr(0, ascii)) + kadro::UTF8::repaired(std::string(rest)));
    return storage;
}

// Lines and cells are trimmed of spaces and tabs only.
std::string_view trimmedSpacesAndTabs(std::string_view text) {
    return Reader::trimmed(text, Reader::Trim::spacesAndTabs);
}

void cellsInto(std::string_view line, std::vector<std::string_view>& cells) {
    Reader::cellsInto(line, cells, Reader::Trim::spacesAndTabs);
}

bool endsWithAAF(std::string_view name) {
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    for (auto& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".aaf";
}

// A section's title line: its index and its key, one of the reader's constants.
struct SectionTitle {
    std::size_t line;
    std::string_view key;
};
using SectionTitles = std::vector<SectionTitle>;

// Whether the line starts with an ASCII letter or digit no section key starts with, which alone tells
// it from them.
bool startsOtherThanKeys(std::string_view line) {
    if (line.empty()) return false;
    const auto c = static_cast<unsigned char>(line.front());
    if (c >= 0x80 || c == ' ' || (c >= '\t' && c <= '\r')) return false;
    const auto upper = c >= 'a' && c <= 'z' ? c - 32 : c;
    return upper != 'O' && upper != 'T' && upper != 'P' && upper != 'M';
}

SectionTitles sectionTitles(const std::vector<std::string_view>& lines) {
    SectionTitles out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // No key holds a colon, which a line's key keeps.
        if (startsOtherThanKeys(lines[i]) || lines[i].find(':') != std::string_view::npos) continue;
        const LineKey lineKey(lines[i]);
        const auto key = std::find(Reader::sectionKeys.begin(), Reader::sectionKeys.end(), lineKey.view());
        if (key != Reader::sectionKeys.end()) out.push_back({i, *key});
    }
    return out;
}

// Calls `row` for each line inside the sections whose keys `reads` accepts; any section key switches.
template <typename Reads, typename Row>
void eachSectionLine(const std::vector<std::string_view>& lines, const SectionTitles& titles, Reads reads,
                     Row row) {
    for (std::size_t t = 0; t < titles.size(); ++t) {
        if (!reads(titles[t].key)) continue;
        const auto end = t + 1 < titles.size() ? titles[t + 1].line : lines.size();
        for (auto i = titles[t].line + 1; i < end; ++i)
            row(lines[i]);
    }
}

ProToolsSessionInfoParser::ClipFileMap clipFileMapOf(const std::vector<std::string_view>& lines,
                                                     const SectionTitles& titles);
ProToolsSessionInfoParser::FileLocations fileLocationsOf(const std::vector<std::string_view>& lines,
                                                         const SectionTitles& titles);

// The unread time forms: bars|beats, feet+frames, and bare sample counts.
// The cell is short: one look at each byte tells all three.
std::optional<SessionTextError::Kind> foreignTimeForm(std::string_view cell) {
    using Kind = SessionTextError::Kind;
    bool bars = false, feet = false, digitsOnly = !cell.empty();
    for (const char c : cell) {
        bars = bars || c == '|';
        feet = feet || c == '+';
        digitsOnly = digitsOnly && c >= '0' && c <= '9';
    }
    if (bars) return Kind::barsBeats;
    if (feet) return Kind::feetFrames;
    if (digitsOnly) return Kind::samples;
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
bool fileExistsIn(const fs::path& folder, const std::string& fileName,
                  std::unordered_map<std::string, bool>& known) {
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
const std::string* fileOfClip(std::string_view clipName,
                              const ProToolsSessionInfoParser::ClipFileMap& clips) {
    std::string canonical;
    std::string_view name = clipName;
    if (std::any_of(clipName.begin(), clipName.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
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
                  ProToolsSessionInfoParser::SourceResolver& files, const SessionTextTimes& times)
        : clips_(clips), files_(files), times_(times) {}

    // `title` is the line's section key when the line is a section title.
    void read(std::string_view line, const std::string_view* title) {
        if (title) {
            close();
            inListing_ = *title == trackListing;
            clear();
            return;
        }
        if (!inListing_) return;
        switch (block_.read(line)) {
        case SessionTrackBlock::Line::trackName:
            close();
            openName_ = std::string(block_.name());
            openClips_.clear();
            break;
        case SessionTrackBlock::Line::row:
            readRow(line);
            break;
        default:
            // Blank lines end the rows of one channel; the next channel's rows of the open track may follow.
            break;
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
    void close() {
        if (!openName_) return;
        tracks_.push_back({std::move(*openName_), std::move(openClips_)});
        openName_.reset();
        openClips_.clear();
        // Tracks of one export hold about as many clips: room for as many as this one's.
        openClips_.reserve(tracks_.back().clips.size());
    }

    void clear() {
        openName_.reset();
        block_.reset();
        openClips_.clear();
    }

    // Only the first six cells count: channel, event (not read), clip name, start, end and duration.
    void readRow(std::string_view line) {
        using Cell = SessionTrackBlock::Cell;
        const SessionTrackBlock::Cells cells(line);
        const auto cellCount = cells.count(); // of which those past the sixth are not read
        if (cellCount < 4) return;
        const auto cell = [&](std::size_t at) { return trimmedSpacesAndTabs(cells[at]); };
        ++rows;
        const auto startCell = cell(Cell::start);
        if (const auto foreign = foreignTimeForm(startCell)) throw SessionTextError(*foreign);
        auto& clip = clipFile(cell(Cell::clipName));
        if (!clip.source) {
            ++joinMisses;
            return;
        }
        const auto start = seconds(startCell, false);
        if (!start) {
            ++timeFailures;
            return;
        }
        auto duration = cellCount > Cell::duration ? seconds(cell(Cell::duration), true) : std::nullopt;
        if (!duration && cellCount > Cell::end)
            if (const auto end = seconds(cell(Cell::end), false)) duration = *end - *start;
        if (duration && !(*duration >= 0)) duration = 0;
        // Padded as the trim leaves it or not, the cell reads alike.
        const auto channel = Reader::paddedInteger(line, cells.from(Cell::channel), cells.to(Cell::channel),
                                                   Reader::Trim::spacesAndTabs)
                                 .value_or(1);
        if (!clip.url) clip.url = &urlOf(*clip.source);
        openClips_.push_back({*clip.url, *start, duration, 0, clip.name, std::max<std::int64_t>(channel, 1)});
    }

    // A time cell in seconds from the session's start: timecode through the header's rates and start
    // (a duration counts from zero), the minutes-and-seconds forms as written.
    std::optional<double> seconds(std::string_view cell, bool isDuration) const {
        if (!SessionTextTimes::isTimecode(cell)) return ProToolsSessionInfoParser::parseTime(cell);
        const auto samples = isDuration ? times_.duration(cell) : times_.position(cell);
        if (!samples) return std::nullopt;
        return static_cast<double>(*samples) / static_cast<double>(times_.sampleRate());
    }

    // What a clip-name cell joins to: the clip map's file, and its path (held by the resolver) once a
    // row has asked for it; the name its clips share.
    struct ClipFile {
        const std::string* source = nullptr;
        const kadro::SharedPath* url = nullptr;
        kadro::SharedText name;
    };
    ClipFile& clipFile(std::string_view clipName) {
        const auto [known, added] = clipFiles_.try_emplace(clipName);
        if (added) known->second = {fileOfClip(clipName, clips_), nullptr, clipName};
        return known->second;
    }

    // The resolver's path of a clip map's file, asked of it once per file.
    const kadro::SharedPath& urlOf(const std::string& source) {
        const auto [known, added] = urlOfSource_.try_emplace(source, nullptr);
        if (added) known->second = &files_.url(source);
        return *known->second;
    }

    const ProToolsSessionInfoParser::ClipFileMap& clips_;
    ProToolsSessionInfoParser::SourceResolver& files_;
    const SessionTextTimes& times_;
    std::unordered_map<std::string_view, const kadro::SharedPath*, Reader::Hash> urlOfSource_; // viewing the clip map's values
    std::vector<SessionTrackImport> tracks_;
    std::optional<std::string> openName_;
    std::vector<SessionClipImport> openClips_;
    // By clip-name cell, viewing the text, which outlives the reader.
    std::unordered_map<std::string_view, ClipFile, Reader::Hash> clipFiles_;
    bool inListing_ = false;
    SessionTrackBlock block_{Reader::Trim::spacesAndTabs};
};

// The header's rates and start, from its "LABEL:<tab>value" lines before the first section.
SessionTextTimes headerTimes(const std::vector<std::string_view>& lines, const SectionTitles& titles) {
    const auto end = titles.empty() ? lines.size() : titles.front().line;
    const auto value = [&](std::string_view label) {
        for (std::size_t i = 0; i < end; ++i)
            if (const auto line = trimmedSpacesAndTabs(lines[i]); line.starts_with(label))
                return trimmedSpacesAndTabs(line.substr(label.size()));
        return std::string_view();
    };
    return SessionTextTimes(value("SAMPLE RATE:"), value("TIMECODE FORMAT:"),
                            value("SESSION START TIMECODE:"));
}

std::string countText(std::size_t value) {
    return kadro::decimalText(static_cast<std::int64_t>(value));
}

} // namespace

std::string ProToolsSessionInfoParser::sectionKey(std::string_view line) {
    return Reader::key(line);
}

bool ProToolsSessionInfoParser::isSectionHeader(std::string_view line) {
    return Reader::isSectionKey(LineKey(line).view());
}

std::vector<std::string_view> ProToolsSessionInfoParser::lines(std::string_view text) {
    return Reader::lines(text);
}

namespace {

ProToolsSessionInfoParser::ClipFileMap clipFileMapOf(const std::vector<std::string_view>& lines,
                                                     const SectionTitles& titles) {
    ProToolsSessionInfoParser::ClipFileMap clips;
    std::vector<std::string_view> cells;
    eachSectionLine(
        lines, titles, [](std::string_view key) { return key == onlineClips; },
        [&](std::string_view line) {
            if (trimmedSpacesAndTabs(line).empty()) return;
            cellsInto(line, cells);
            if (cells.size() >= 2 && !cells[0].empty() && cells[0] != "CLIP NAME")
                clips[canonicalName(cells[0])] = std::string(cells[1]);
        });
    return clips;
}

ProToolsSessionInfoParser::FileLocations fileLocationsOf(const std::vector<std::string_view>& lines,
                                                         const SectionTitles& titles) {
    ProToolsSessionInfoParser::FileLocations locations;
    std::vector<std::string_view> cells;
    eachSectionLine(
        lines, titles, [](std::string_view key) { return key == onlineFiles || key == offlineFiles; },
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

} // namespace

ProToolsSessionInfoParser::ClipFileMap
ProToolsSessionInfoParser::clipFileMap(const std::vector<std::string_view>& lines) {
    return clipFileMapOf(lines, sectionTitles(lines));
}

ProToolsSessionInfoParser::FileLocations
ProToolsSessionInfoParser::fileLocations(const std::vector<std::string_view>& lines) {
    return fileLocationsOf(lines, sectionTitles(lines));
}

std::optional<std::string> ProToolsSessionInfoParser::resolveFile(std::string_view clipName,
                                                                  const ClipFileMap& clips) {
    if (const auto* file = fileOfClip(clipName, clips)) return *file;
    return std::nullopt;
}

std::optional<double> ProToolsSessionInfoParser::parseTime(std::string_view cell) {
    return kadro::TimecodeText::elapsedSeconds(cell, kadro::TimecodeText::Elapsed::loose);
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

const kadro::SharedPath& ProToolsSessionInfoParser::SourceResolver::url(const std::string& fileName) {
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
    const auto parent = result->parent_path();
    const auto [outside, added] = outsideTheSessionFolder.try_emplace(parent.native(), false);
    if (added) outside->second = standardisedFolder(parent) != *standardAudioFolder;
    if (outside->second) ++resolvedOutsideTheSessionFolder;
    return result;
}

std::vector<SessionTrackImport> ProToolsSessionInfoParser::parse(std::string_view input,
                                                                 const fs::path& audioFolder) {
    std::string storage;
    const auto all = lines(arrangementText(input, storage));
    const auto titles = sectionTitles(all);
    const auto clips = clipFileMapOf(all, titles);
    SourceResolver files{audioFolder, fileLocationsOf(all, titles), 0, {}, {}};
    const auto times = headerTimes(all, titles);
    ListingReader reader(clips, files, times);
    for (std::size_t i = 0, next = 0; i < all.size(); ++i) {
        const bool isTitle = next < titles.size() && titles[next].line == i;
        reader.read(all[i], isTitle ? &titles[next++].key : nullptr);
    }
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
    const auto titles = sectionTitles(all);
    for (const auto& [clip, file] : clipFileMapOf(all, titles))
        if (endsWithAAF(file)) return true;
    bool found = false;
    eachSectionLine(
        all, titles, [](std::string_view key) { return key == onlineFiles || key == offlineFiles; },
        [&](std::string_view line) {
            const auto cells = Reader::cells(line, Reader::Trim::spacesAndTabs);
            found = found || endsWithAAF(cells.front());
        });
    return found;
}

} // namespace norvi::protools
