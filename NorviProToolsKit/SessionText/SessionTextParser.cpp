#include "NorviProToolsKit/SessionText/SessionTextParser.h"
#include "NorviProToolsKit/SessionText/SessionTextTimes.h"
#include "NorviProToolsKit/SessionText/SessionTrackBlock.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/UTF8.h"
#include "KadroShared/Core/Utils/UTF8Scalars.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "NorviProToolsKit/SessionText/SessionTextReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

namespace norvi::protools {
namespace {

using FileLocations = std::map<std::string, std::string>;
using ClipFile = ProToolsSessionText::ClipFile;

using Reader = SessionTextReader;

// White space, line breaks and U+FEFF off both ends.
std::string_view sessionTextTrim(std::string_view text) {
    return Reader::trimmed(text, Reader::Trim::whiteSpace);
}

// Calls `visit` with each trimmed, non-empty line until it returns false.
template <typename Visit> void eachContentLine(std::string_view block, Visit visit) {
    for (std::size_t from = 0; from <= block.size();) {
        const auto end = std::min(block.find('\n', from), block.size());
        const auto line = sessionTextTrim(block.substr(from, end - from));
        from = end + 1;
        if (!line.empty() && !visit(line)) return;
    }
}

std::vector<std::string_view> contentLines(std::string_view block) {
    std::vector<std::string_view> out;
    eachContentLine(block, [&](std::string_view line) {
        out.push_back(line);
        return true;
    });
    return out;
}

// Text in another encoding than UTF-8 reads with its odd bytes replaced, block by block: an
// ill-formed sequence never holds an ASCII byte, so repairing the blocks one by one gives what
// repairing the whole text would, and only blocks that need it are copied into `repaired`. An ASCII
// block is valid without a further look.
std::string_view repairedBlock(std::string_view block, std::string& repaired) {
    if (Reader::asciiLength(block) == block.size() || kadro::UTF8::isValid(block)) return block;
    repaired = kadro::UTF8::repaired(std::string(block));
    return repaired;
}

std::string replacingAll(std::string text, std::string_view what, std::string_view with) {
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

// The label as a key: spaces as underscores, hyphens and "#_" dropped, lower-cased. An ASCII label
// without "#" is made in one pass.
std::string labelKey(std::string_view rawLabel) {
    const auto trimmed = sessionTextTrim(rawLabel);
    const bool plain = std::all_of(trimmed.begin(), trimmed.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '#'; });
    if (plain) {
        std::string key;
        key.reserve(trimmed.size());
        for (const char c : trimmed)
            if (c == ' ')
                key += '_';
            else if (c != '-')
                key += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return key;
    }
    std::string label(trimmed);
    label = replacingAll(std::move(label), " ", "_");
    label = replacingAll(std::move(label), "-", "");
    label = replacingAll(std::move(label), "#_", "");
    return kadro::UnicodeText::lowerCased(label);
}

// The labels a block's reader asks for; the others are not kept.
using LabelKeys = std::span<const std::string_view>;
constexpr std::array<std::string_view, 8> headerLabels = {
    "session_name",    "sample_rate",    "bit_depth",      "session_start_timecode",
    "timecode_format", "of_audio_tracks", "of_audio_clips", "of_audio_files"};
constexpr std::array<std::string_view, 4> trackLabels = {"track_name", "comments", "user_delay", "state"};

// The values of the labels a block's reader asks for, each the last one given.
class Labels {
public:
    explicit Labels(LabelKeys wanted = {}) : wanted_(wanted) {}

    void set(std::string_view key, std::string_view value) {
        if (const auto at = std::find(wanted_.begin(), wanted_.end(), key); at != wanted_.end())
            values_[static_cast<std::size_t>(at - wanted_.begin())] = std::string(value);
    }
    const std::string* find(std::string_view key) const {
        const auto at = std::find(wanted_.begin(), wanted_.end(), key);
        if (at == wanted_.end()) return nullptr;
        const auto& value = values_[static_cast<std::size_t>(at - wanted_.begin())];
        return value ? &*value : nullptr;
    }
    std::string operator[](std::string_view key) const {
        const auto* value = find(key);
        return value ? *value : std::string();
    }

private:
    LabelKeys wanted_;
    std::array<std::optional<std::string>, headerLabels.size()> values_{};
};

void addParameter(Labels& labels, std::string_view rawLabel, std::string_view value) {
    labels.set(labelKey(rawLabel), sessionTextTrim(value));
}

// Whether a white-space character starts the text: space and tab as the rows have them, or any other of
// Unicode's (U+00A0, U+2028, vertical tab, ...). A line holds no CR or LF.
bool startsWithSpace(std::string_view text) {
    const auto c = static_cast<unsigned char>(text.front());
    if (c == ' ' || c == '\t') return true;
    return (c >= 0x80 || c == '\v' || c == '\f') && kadro::UnicodeText::leadingWhiteSpace(text) > 0;
}

// The position of the colon that ends the line's label: the last one with white space after it and
// something before it, or none.
std::optional<std::size_t> labelColon(std::string_view line) {
    std::optional<std::size_t> last;
    for (auto at = line.find(':', 1); at != std::string_view::npos && at + 1 < line.size();
         at = line.find(':', at + 1))
        if (startsWithSpace(line.substr(at + 1))) last = at;
    return last;
}

// "label:<white space>value" lines, their lines cut at CR and LF only. Only lines holding a colon can
// hold a label, so the scan goes from colon to colon: the event rows between them are passed over by
// one byte search; a colon is never part of a longer UTF-8 sequence.
Labels parameters(std::string_view block, LabelKeys wanted) {
    Labels labels(wanted);
    const auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
    for (std::size_t from = 0; from < block.size();) {
        const auto colon = Reader::find(block, ":", from);
        if (colon == std::string_view::npos) return labels;
        auto start = colon;
        while (start > from && !isBreak(block[start - 1]))
            --start;
        auto end = colon;
        while (end < block.size() && !isBreak(block[end]))
            ++end;
        const auto line = block.substr(start, end - start);
        from = end + 1;
        if (const auto at = labelColon(line))
            addParameter(labels, line.substr(0, *at), line.substr(*at + 1));
    }
    return labels;
}

FileLocations fileLocations(std::string_view block) {
    FileLocations out;
    bool reading = false;
    for (auto line : contentLines(block)) {
        if (line.find("O N L I N E  F I L E S") != std::string_view::npos || line.starts_with("Filename")) {
            reading = true;
            continue;
        }
        if (!reading) continue;
        auto cells = Reader::cells(line, Reader::Trim::whiteSpace);
        if (cells.size() >= 2) out[std::string(cells.front())] = std::string(cells.back());
    }
    return out;
}

// Answers of the file-existence test, each path asked once per parse.
class ExistenceCache {
public:
    explicit ExistenceCache(const SessionTextParser::FileExists& exists) : exists_(exists) {}
    bool operator()(const std::string& path) {
        const auto [it, added] = known_.try_emplace(path, false);
        if (added) it->second = exists_(path);
        return it->second;
    }

private:
    const SessionTextParser::FileExists& exists_;
    std::unordered_map<std::string, bool> known_;
};

// Each clip name the rows give, made once per parse; a name of the clip list with its first entry of
// that name, whose source file its rows take. Kept up with the clip list as it grows.
class ClipNames {
public:
    struct Name {
        kadro::SharedText text;
        std::optional<std::size_t> clipFile; // in the clip list
    };

    explicit ClipNames(const std::vector<ClipFile>& files) : files_(files) {}

    const Name& operator()(std::string_view clipName) {
        for (; indexed_ < files_.size(); ++indexed_) {
            const auto& file = files_[indexed_];
            const auto [known, added] = byName_.try_emplace(file.clipName, Name{file.clipName, indexed_});
            if (!added && !known->second.clipFile) known->second.clipFile = indexed_;
        }
        if (const auto known = byName_.find(clipName); known != byName_.end()) return known->second;
        kadro::SharedText text(clipName);
        return byName_.try_emplace(text, Name{text, std::nullopt}).first->second;
    }

    const ClipFile& file(const Name& name) const { return files_[*name.clipFile]; }

private:
    const std::vector<ClipFile>& files_;
    std::unordered_map<std::string_view, Name, Reader::Hash> byName_; // each key views its own name's text
    std::size_t indexed_ = 0;
};

// The folders each location names, worked out once per location: the files of a session share a few.
using LocationFolders = std::unordered_map<std::string, std::vector<std::string>>;

// The first candidate that exists: the location's folders, the session's audio folder, the bare name;
// the first candidate when none does.
std::string sourcePath(const std::string& fileName, const std::optional<std::string>& location,
                       const std::string& audioFilesFolder, ExistenceCache& fileExists,
                       LocationFolders& foldersOf) {
    std::optional<std::string> first;
    const auto found = [&](const std::string& candidate) {
        if (!first) first = candidate;
        return fileExists(candidate);
    };
    if (location && !location->empty()) {
        auto [folders, added] = foldersOf.try_emplace(*location);
        if (added) folders->second = SessionTextParser::posixCandidates(*location);
        for (const auto& folder : folders->second)
            if (auto candidate = folder + fileName; found(candidate)) return candidate;
    }
    if (!audioFilesFolder.empty())
        if (auto candidate = audioFilesFolder + fileName; found(candidate)) return candidate;
    if (found(fileName)) return fileName;
    return *first;
}

// A channel cell such as "[2]".
bool isChannelCell(std::string_view cell) {
    return cell.size() > 2 && cell.front() == '[' && cell.back() == ']' &&
           Reader::integer(cell.substr(1, cell.size() - 2)).has_value();
}

void appendClipFiles(std::string_view block, const std::string& audioFilesFolder,
                     const FileLocations& locations, ExistenceCache& fileExists, std::vector<ClipFile>& out) {
    std::unordered_map<std::string, kadro::SharedText> pathOf; // clips of one source share its path
    LocationFolders foldersOf;
    std::vector<std::string_view> cells;
    bool reading = false;
    for (auto line : contentLines(block)) {
        if (line.find("O N L I N E  C L I P S") != std::string_view::npos ||
            line.find("CLIP NAME") != std::string_view::npos) {
            reading = true;
            continue;
        }
        if (!reading) continue;
        Reader::cellsInto(line, cells, Reader::Trim::whiteSpace);
        if (cells.size() < 2) continue;
        // The source is the last cell, or the one before a trailing channel cell.
        const bool channelLast = cells.size() >= 3 && isChannelCell(cells.back());
        const std::string source(channelLast ? cells[cells.size() - 2] : cells.back());
        auto [path, added] = pathOf.try_emplace(source);
        if (added) {
            std::optional<std::string> location;
            if (auto it = locations.find(source); it != locations.end()) location = it->second;
            path->second = sourcePath(source, location, audioFilesFolder, fileExists, foldersOf);
        }
        out.push_back({cells.front(), path->second});
    }
}

// Event rows, each clip's file found in the clip list as it grows. A row's cells view the line until a
// record stores them.
class RowReader {
public:
    explicit RowReader(const std::vector<ClipFile>& files) : names_(files) {}

    // The header's rates and start, for times written in another form than samples.
    void useTimes(SessionTextTimes times) { times_ = times; }

    // channel, event, clip name, start, end, duration, then the timestamp and state or the state alone.
    // The row goes to the end of `rows`; false, adding nothing, when the line is none.
    bool operator()(std::string_view line, std::vector<ProToolsSessionText::Row>& rows) {
        using Cell = SessionTrackBlock::Cell;
        const SessionTrackBlock::Cells cells(line);
        if (cells.count() < 7) return false;
        const auto cell = [&](std::size_t at) { return cells[at]; };
        // Into values, not optionals: a row reads up to six of them.
        const auto number = [&](std::size_t at, std::int64_t& value) {
            return Reader::readPaddedInteger(line, cells.from(at), cells.to(at), Reader::Trim::whiteSpace,
                                             value);
        };
        // Samples read straight; any other form through the header's rates.
        const auto time = [&](std::size_t at, bool isDuration, std::int64_t& value) {
            if (number(at, value)) return true;
            const auto read = isDuration ? times_.duration(cell(at)) : times_.position(cell(at));
            if (read) value = *read;
            return read.has_value();
        };
        std::int64_t channel, event, start, end, duration, stamp = 0;
        if (!number(Cell::channel, channel) || !number(Cell::event, event) ||
            !time(Cell::start, false, start) || !time(Cell::end, false, end) ||
            !time(Cell::duration, true, duration))
            return false;
        const bool stamped = cells.count() >= 8 && time(Cell::timestampOrState, false, stamp);
        const auto& name = names_(sessionTextTrim(cell(Cell::clipName)));
        auto& row = rows.emplace_back(
            channel, event, name.text, start, end, duration, stamped ? stamp : 0,
            std::string(sessionTextTrim(cell(stamped ? Cell::lastState : Cell::timestampOrState))));
        if (name.clipFile) row.sourceFile = names_.file(name).sourceFile;
        return true;
    }

private:
    ClipNames names_;
    SessionTextTimes times_{"", "", ""};
};

std::optional<ProToolsSessionText::Track> track(std::string_view block, RowReader& row) {
    const auto labels = parameters(block, trackLabels);
    ProToolsSessionText::Track out;
    std::vector<std::string_view> rowLines;
    rowLines.reserve(Reader::count(block, '\n') + 1); // a row at most per line
    SessionTrackBlock grammar(Reader::Trim::whiteSpace);
    bool named = false;
    eachContentLine(block, [&](std::string_view line) {
        const auto kind = grammar.read(line);
        if (kind == SessionTrackBlock::Line::trackName && !named) {
            out.name = std::string(grammar.name());
            named = true;
        } else if (kind == SessionTrackBlock::Line::row) {
            rowLines.push_back(line);
        }
        return true;
    });
    if (!named) out.name = labels["track_name"];
    if (out.name.empty()) return std::nullopt;

    bool reported = false;
    out.rows.reserve(rowLines.size());
    for (const auto line : rowLines)
        if (!row(line, out.rows) && !reported) {
            kadro::Log::ptsl().error("[PTX] Unreadable row on " + kadro::Log::quoted(out.name) + ": " +
                                     std::to_string(Reader::split(line, "\t").size()) + " columns, " +
                                     kadro::Log::quoted(line));
            reported = true;
        }
    out.comments = labels["comments"];
    out.userDelay = labels["user_delay"];
    out.state = labels["state"];
    return out;
}

// The rows of a further channel of the track before, which the text lists after two blank lines: a
// block of event rows only. False, adding nothing, for any other block.
bool appendChannelRows(std::string_view block, RowReader& row, ProToolsSessionText::Track& to) {
    const auto before = to.rows.size();
    SessionTrackBlock grammar(Reader::Trim::whiteSpace, true);
    // Line by line, so a block of another kind is told by its first line.
    for (std::size_t from = 0; from <= block.size();) {
        const auto end = std::min(block.find('\n', from), block.size());
        const auto line = sessionTextTrim(block.substr(from, end - from));
        from = end + 1;
        const auto kind = grammar.read(line);
        if (kind == SessionTrackBlock::Line::blank) continue;
        if (kind != SessionTrackBlock::Line::row || !row(line, to.rows)) {
            to.rows.resize(before);
            return false;
        }
        // Once the block reads as rows, room for a row per line.
        if (to.rows.size() == before + 1 && from < block.size())
            to.rows.reserve(to.rows.size() + Reader::count(block.substr(from), '\n') + 1);
    }
    return to.rows.size() > before;
}

// Marker texts are padded with spaces to this many characters; a field runs over tab-separated cells
// until it is that wide, so tabs inside a name stay in the name.
constexpr std::size_t markerFieldWidth = 33;
constexpr std::string_view markersTitle = "M A R K E R S  L I S T I N G";

bool isBlank(std::string_view text) {
    return sessionTextTrim(text).empty();
}

// The first line of an entry: number, location, time reference and units, then the rest.
bool startsMarker(const std::vector<std::string_view>& cells) {
    return cells.size() >= 5 && Reader::integer(sessionTextTrim(cells[0])) &&
           (sessionTextTrim(cells[3]) == "Samples" || sessionTextTrim(cells[3]) == "Ticks");
}

// Takes one padded field off the front of `cells`.
std::string markerField(std::vector<std::string_view>& cells) {
    // Mostly the first cell is wide enough alone.
    if (!cells.empty() && kadro::UTF8Scalars::count(cells.front()) >= markerFieldWidth) {
        std::string field(sessionTextTrim(cells.front()));
        cells.erase(cells.begin());
        return field;
    }
    std::string field;
    std::size_t used = 0;
    while (used < cells.size()) {
        if (used > 0) field += '\t';
        field += cells[used++];
        if (kadro::UTF8Scalars::count(field) >= markerFieldWidth) break;
    }
    cells.erase(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(used));
    return std::string(sessionTextTrim(field));
}

// `cells` is scratch storage, kept from one entry to the next.
ProToolsSessionText::Marker marker(const std::vector<std::string_view>& head, const std::string& rest,
                                   bool newerLayout, std::vector<std::string_view>& cells) {
    ProToolsSessionText::Marker out;
    out.number = *Reader::integer(sessionTextTrim(head[0]));
    out.location = std::string(sessionTextTrim(head[1]));
    out.timeReference = std::string(sessionTextTrim(head[2]));
    out.units = std::string(sessionTextTrim(head[3]));
    Reader::splitInto(rest, "\t", cells);
    out.name = markerField(cells);
    if (newerLayout) {
        out.trackName = markerField(cells);
        out.trackType = markerField(cells);
    }
    std::string comments;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) comments += '\t';
        comments += cells[i];
    }
    out.comments = std::string(sessionTextTrim(comments));
    return out;
}

// The listing after its title. A line break inside a name continues the entry's text on the next line;
// one inside the comments continues on a line whose other columns are blank.
std::vector<ProToolsSessionText::Marker> markers(std::string_view listing) {
    std::vector<ProToolsSessionText::Marker> out;
    bool newerLayout = false;
    std::vector<std::string_view> head;
    std::string rest;
    std::vector<std::string_view> fields;
    const auto finish = [&] {
        if (!head.empty()) out.push_back(marker(head, rest, newerLayout, fields));
        head.clear();
    };
    std::vector<std::string_view> cells;
    for (auto line : Reader::split(listing, "\n")) {
        Reader::splitInto(line, "\t", cells);
        if (sessionTextTrim(cells[0]) == "#") {
            for (auto cell : cells)
                newerLayout = newerLayout || sessionTextTrim(cell) == "TRACK NAME";
        } else if (startsMarker(cells)) {
            finish();
            head.assign(cells.begin(), cells.begin() + 4);
            rest.assign(line.substr(static_cast<std::size_t>(cells[4].data() - line.data())));
        } else if (!head.empty() && !isBlank(line)) {
            const std::size_t leading = newerLayout ? 7 : 5;
            bool commentsOnly = cells.size() > leading;
            for (std::size_t i = 0; commentsOnly && i < leading; ++i)
                commentsOnly = isBlank(cells[i]);
            rest += '\n';
            rest += commentsOnly ? line.substr(static_cast<std::size_t>(cells[leading].data() - line.data()))
                                 : line;
        }
    }
    finish();
    return out;
}

bool existsOnDisk(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Whether the text holds `label`, which ends in a colon: looked for at the text's colons, which few
// lines hold.
bool holdsLabel(std::string_view text, std::string_view label) {
    for (auto colon = Reader::find(text, ":", label.size() - 1); colon != std::string_view::npos;
         colon = Reader::find(text, ":", colon + 1))
        if (text.substr(colon + 1 - label.size(), label.size()) == label) return true;
    return false;
}

// Where a block's markers listing title first occurs, and which of the two online titles come before it,
// found by one search for the markers title and the online titles' shared beginning. Neither online
// title holds the markers title's first letter, so one that starts before it ends before it.
struct Titles {
    std::size_t markers = std::string_view::npos;
    bool files = false;
    bool clips = false;
};
Titles titles(std::string_view block) {
    constexpr std::string_view online = "O N L I N E  ";
    Titles out;
    for (auto found = Reader::findEither(block, markersTitle, online); found.at != std::string_view::npos;
         found = Reader::findEither(block, markersTitle, online, found.at + 1)) {
        if (!found.second) {
            out.markers = found.at;
            break;
        }
        const auto rest = block.substr(found.at + online.size());
        out.files = out.files || rest.starts_with("F I L E S");
        out.clips = out.clips || rest.starts_with("C L I P S");
    }
    return out;
}

} // namespace

std::vector<std::string> SessionTextParser::posixCandidates(std::string_view hfsLocation) {
    std::vector<std::string_view> parts;
    for (auto part : Reader::split(hfsLocation, ":"))
        if (!part.empty()) parts.push_back(part);
    if (parts.empty()) return {"/"};
    std::string all;
    std::string allButFirst;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        all += std::string(parts[i]) + "/";
        if (i > 0) allButFirst += std::string(parts[i]) + "/";
    }
    return {"/Volumes/" + all, "/" + allButFirst};
}

ProToolsSessionText SessionTextParser::parse(std::string_view input, const std::string& sessionPath,
                                             const FileExists& fileExists) {
    const FileExists onDisk = existsOnDisk;
    ExistenceCache exists(fileExists ? fileExists : onDisk);
    std::string joined;
    std::string_view text = input;
    if (text.find("\r\n") != std::string_view::npos) text = joined = Reader::crlfJoined(std::string(input));
    // An ill-formed byte ends the trim where its replacement character would.
    const std::string_view body = sessionTextTrim(text);

    std::string audioFilesFolder;
    if (auto slash = sessionPath.rfind('/'); slash != std::string::npos)
        audioFilesFolder = sessionPath.substr(0, slash + 1) + "Audio Files/";

    Labels header;
    FileLocations locations;
    ProToolsSessionText out;
    out.sessionPath = sessionPath;
    RowReader rows(out.clipFiles);
    bool afterTrack = false;
    for (auto rawBlock : Reader::split(body, "\n\n\n")) {
        std::string repaired;
        auto block = sessionTextTrim(repairedBlock(rawBlock, repaired));
        // The markers listing comes last; what shares its block before the title reads as usual.
        const auto found = titles(block);
        if (found.markers != std::string_view::npos) {
            out.markers = markers(block.substr(found.markers + markersTitle.size()));
            block = sessionTextTrim(block.substr(0, found.markers));
        }
        if (block.empty()) continue;
        const bool wasAfterTrack = std::exchange(afterTrack, false);
        if (wasAfterTrack && appendChannelRows(block, rows, out.tracks.back())) {
            afterTrack = true;
        } else if (holdsLabel(block, "SESSION NAME:")) {
            header = parameters(block, headerLabels);
            rows.useTimes(SessionTextTimes(header["sample_rate"], header["timecode_format"],
                                           header["session_start_timecode"]));
        } else if (found.files) {
            locations = fileLocations(block);
        } else if (found.clips) {
            appendClipFiles(block, audioFilesFolder, locations, exists, out.clipFiles);
        } else if (holdsLabel(block, "TRACK NAME:")) {
            if (auto t = track(block, rows)) {
                out.tracks.push_back(std::move(*t));
                afterTrack = true;
            }
        }
    }

    out.sessionName = header["session_name"];
    out.sampleRate = header["sample_rate"];
    out.bitDepth = header["bit_depth"];
    out.sessionStartTimecode = header["session_start_timecode"];
    out.timecodeFormat = header["timecode_format"];
    const auto count = [&](std::string_view key) {
        const auto* value = header.find(key);
        return Reader::integer(value ? *value : "0").value_or(0);
    };
    out.audioTrackCount = count("of_audio_tracks");
    out.audioClipCount = count("of_audio_clips");
    out.audioFileCount = count("of_audio_files");

    std::size_t rowCount = 0;
    for (const auto& t : out.tracks)
        rowCount += t.rows.size();
    kadro::Log::ptsl().info("[PTX] Read " + kadro::Log::quoted(out.sessionName) + ": " +
                            std::to_string(out.tracks.size()) + " tracks, " +
                            std::to_string(out.clipFiles.size()) + " clip files, " +
                            std::to_string(rowCount) + " rows");
    return out;
}

} // namespace norvi::protools
