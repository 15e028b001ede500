/*
 * Builds the session-info text as one string of titled sections with tab-separated columns,
 * reading the session without changing it. write gathers the listed tracks, files and distinct
 * clips first, since the header gives their counts, then appends the sections the options ask for
 * in a fixed order. Each section after the header opens with its own blank lines, so one can be
 * left out without upsetting its neighbours. Times in the rows pass through timeText and
 * durationText, which choose between samples, time code and minutes and seconds.
 */
#include "StandIns/ProTools/SessionText/SessionInfoTextWriter.h"

#include "StandIns/ProTools/Session/TimelinePosition.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <tuple>

namespace standin {

namespace {

using WriterOptions = SessionInfoTextWriter::Options;
using TimeFormat = SessionInfoTextWriter::TimeFormat;

constexpr const char* bootVolume = "Macintosh HD";
constexpr std::size_t markerColumn = 33;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte "é" takes one
// column. Padding by byte count would leave accented names short.
std::size_t widthOf(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Text wider than the column is kept whole and pushes the rest of the row along.
std::string padded(std::string text, std::size_t width) {
    const auto have = widthOf(text);
    if (have < width) text.append(width - have, ' ');
    return text;
}

std::string rightAligned(const std::string& text, std::size_t width) {
    const auto have = widthOf(text);
    return have < width ? std::string(width - have, ' ') + text : text;
}

std::string fileName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "/Volumes/Media/A/x.wav" → "Media:A:", "/Users/me/x.wav" → "Macintosh HD:Users:me:", "x.wav" → "".
std::string hfsLocation(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || path.front() != '/') return {};
    // For "/x.wav" the slash is at 0, where slash - 1 would wrap round and take the file name as
    // the folder.
    std::string folder = path.substr(1, slash == 0 ? 0 : slash - 1);
    std::string out;
    // Only a folder below Volumes names another volume: "/Volumes/x.wav" leaves "Volumes" with no
    // slash after it and gives "Macintosh HD:Volumes:".
    if (folder.rfind("Volumes/", 0) == 0)
        folder.erase(0, 8);
    else
        out = std::string(bootVolume) + ":";
    for (char c : folder)
        out += c == '/' ? ':' : c;
    // A file at the root has no folder, and "Macintosh HD:" already ends in its colon.
    if (!folder.empty()) out += ':';
    return out;
}

std::string twoDigits(std::int64_t n) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(n));
    return text;
}

// Samples and time code as the wire counts them; minutes and seconds from the session start.
std::string timeText(std::int64_t samples, const StandInSession& session, const WriterOptions& options) {
    switch (options.times) {
    case TimeFormat::samples:
        return TimelinePosition::format(samples, TimelinePosition::Unit::samples, session);
    case TimeFormat::timeCode:
        return TimelinePosition::format(samples, TimelinePosition::Unit::timeCode, session,
                                        options.subFrames);
    case TimeFormat::minSecs:
        break;
    }
    // Minutes run on past 59, as there is no hours field: 3725 seconds read 62:05.
    const auto seconds = samples / session.sampleRate;
    auto text = std::to_string(seconds / 60) + ":" + twoDigits(seconds % 60);
    if (options.subFrames) {
        char millis[8];
        // Cut off, not rounded, so the value stays at 999 or less: at 48000 Hz, a remainder of
        // 24000 samples gives .500.
        std::snprintf(millis, sizeof millis, ".%03lld",
                      static_cast<long long>(samples % session.sampleRate * 1000 / session.sampleRate));
        text += millis;
    }
    return text;
}

// A length: samples, or time code and minutes and seconds counted from zero.
std::string durationText(std::int64_t samples, const StandInSession& session, const WriterOptions& options) {
    // Avoids TimelinePosition::format, which can add the session start; the time code branch calls
    // label for the same reason. With a start of 01:00:00:00 at 25 frames, a one-second clip reads
    // 00:00:01:00, not 01:00:01:00.
    if (options.times == TimeFormat::samples) return std::to_string(samples);
    if (options.times == TimeFormat::timeCode)
        return TimelinePosition::label(samples, session.sampleRate, session.timecodeRate, options.subFrames);
    return timeText(samples, session, options);
}

std::string bitDepthText(const std::string& token) {
    if (token == "Bit16") return "16-bit";
    if (token == "Bit32Float") return "32-bit float";
    // Every token other than the two above reads as 24-bit, an empty one too.
    return "24-bit";
}

// The pointers lead into session.tracks, so they hold only while that list stays unchanged. The
// same selection feeds the header's count and the track listing.
std::vector<const StandInTrack*> listedTracks(const StandInSession& session, const WriterOptions& options) {
    std::vector<const StandInTrack*> out;
    for (const auto& t : session.tracks)
        if (t.kind == StandInTrack::Kind::audio && (!options.selectedTracksOnly || t.selected))
            out.push_back(&t);
    return out;
}

// Keeps the order of first appearance, file locations before the clips' files; the set only tells
// whether a path was seen. Whole paths are compared, so /A/x.wav and /B/x.wav are two entries.
std::vector<std::string> audioFiles(const StandInSession& session) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    const auto add = [&](const std::string& path) {
        if (!path.empty() && seen.insert(path).second) out.push_back(path);
    };
    for (const auto& path : session.fileLocations)
        add(path);
    for (const auto& clip : session.clips)
        add(clip.fileId);
    return out;
}

void writeHeader(std::string& out, const StandInSession& session, std::size_t tracks, std::size_t clips,
                 std::size_t files) {
    char rate[32];
    std::snprintf(rate, sizeof rate, "%lld.000000", static_cast<long long>(session.sampleRate));
    out += "SESSION NAME:\t" + session.name + "\n";
    out += std::string("SAMPLE RATE:\t") + rate + "\n";
    out += "BIT DEPTH:\t" + bitDepthText(session.bitDepthToken) + "\n";
    // Position 0 is the session start, so its label is the start time code.
    out += "SESSION START TIMECODE:\t" +
           TimelinePosition::format(0, TimelinePosition::Unit::timeCode, session) + "\n";
    out += "TIMECODE FORMAT:\t" + session.timecodeRate.text() + " Frame\n";
    out += "# OF AUDIO TRACKS:\t" + std::to_string(tracks) + "\n";
    out += "# OF AUDIO CLIPS:\t" + std::to_string(clips) + "\n";
    out += "# OF AUDIO FILES:\t" + std::to_string(files) + "\n";
}

void writeFiles(std::string& out, const std::vector<std::string>& files) {
    std::size_t width = std::string("Filename").size();
    for (const auto& f : files)
        width = std::max(width, widthOf(fileName(f)));
    out += "\n\nO N L I N E  F I L E S  I N  S E S S I O N\n";
    out += padded("Filename", width) + "\tLocation\n";
    for (const auto& f : files)
        out += padded(fileName(f), width) + "\t" + hfsLocation(f) + "\n";
    // The offline table is titles alone: each entry of `files` goes into the online table, without
    // a look at the disk.
    out += "\n\nO F F L I N E  F I L E S  I N  S E S S I O N\n";
    out += padded("Filename", width) + "\tLocation\n";
}

// Each distinct clip of the timeline once, with its file.
std::vector<std::pair<std::string, std::string>> clipEntries(const StandInSession& session) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& c : session.clips) {
        // Compares file names, not paths. A clip with one row per channel appears once when its
        // rows share name and file, and clips of one name from /A/x.wav and /B/x.wav merge too.
        // The header's clip count is the size of this list.
        std::pair<std::string, std::string> entry{c.name, fileName(c.fileId)};
        if (std::find(out.begin(), out.end(), entry) == out.end()) out.push_back(std::move(entry));
    }
    return out;
}

void writeClips(std::string& out, const std::vector<std::pair<std::string, std::string>>& clips) {
    std::size_t width = std::string("CLIP NAME").size();
    for (const auto& c : clips)
        width = std::max(width, widthOf(c.first));
    out += "\n\nO N L I N E  C L I P S  I N  S E S S I O N\n";
    out += padded("CLIP NAME", width) + "\tSource File\n";
    for (const auto& [clip, file] : clips)
        out += padded(clip, width) + "\t" + file + "\n";
    out += "\n\nO F F L I N E  C L I P S  I N  S E S S I O N\n";
    out += padded("CLIP NAME", width) + "\tSource File\n";
}

void writePlugins(std::string& out) {
    out += "\n\nP L U G - I N S  L I S T I N G\n";
    out += "MANUFACTURER            \tPLUG-IN NAME            \tVERSION         \tFORMAT          \t"
           "STEMS                   \tNUMBER OF INSTANCES\n";
}

struct EventRow {
    std::int64_t channel = 1;
    // Stays 0 until eventRows has sorted the rows and can number them.
    std::int64_t event = 0;
    std::string name;
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// Channel by channel, clips and fades in time order (the shorter first when two start together),
// numbered from 1 on each channel.
std::vector<EventRow> eventRows(const StandInTrack& track, const StandInSession& session) {
    std::vector<EventRow> rows;
    for (const auto& c : session.clips)
        if (c.track == track.name) rows.push_back({c.channel, 0, c.name, c.start, c.end()});
    for (const auto& f : session.fades)
        if (f.track == track.name) rows.push_back({f.channel, 0, f.rowName(), f.start, f.end});
    // Rows equal in channel, start and end keep the order they were collected in, clips before
    // fades.
    std::stable_sort(rows.begin(), rows.end(), [](const EventRow& a, const EventRow& b) {
        return std::tie(a.channel, a.start, a.end) < std::tie(b.channel, b.start, b.end);
    });
    std::int64_t channel = 0, event = 0;
    for (auto& r : rows) {
        // Relies on the sort, which puts a channel's rows together: channels 1, 1, 2 get events 1,
        // 2, 1.
        event = r.channel == channel ? event + 1 : 1;
        channel = r.channel;
        r.event = event;
    }
    return rows;
}

void writeTrack(std::string& out, const StandInTrack& track, const StandInSession& session,
                const WriterOptions& options) {
    out += "TRACK NAME:\t" + track.name + "\n";
    out += "COMMENTS:\t\n";
    out += "USER DELAY:\t0 Samples\n";
    out += std::string("STATE: ") + (track.muted ? "Muted " : "") + "\n";
    if (options.pluginList) out += "PLUG-INS: \n";
    out += "CHANNEL \tEVENT   \tCLIP NAME                     \tSTART TIME    \tEND TIME      \tDURATION     "
           " \t";
    // The rows below test the same option; the two must agree or cells slip under the wrong
    // titles.
    out += options.userTimestamps ? "TIMESTAMP         \tSTATE\n" : "STATE\n";
    const auto time = [&](std::int64_t samples) {
        return rightAligned(timeText(samples, session, options), 14);
    };
    // 0 stands for no row written yet, which keeps the blank lines from appearing before the first
    // channel.
    std::int64_t channel = 0;
    for (const auto& row : eventRows(track, session)) {
        // Each further channel's rows follow after two blank lines.
        if (channel != 0 && row.channel != channel) out += "\n\n";
        channel = row.channel;
        out += padded(std::to_string(row.channel), 8) + "\t" + padded(std::to_string(row.event), 8) + "\t" +
               padded(row.name, 30) + "\t" + time(row.start) + "\t" + time(row.end) + "\t" +
               rightAligned(durationText(row.end - row.start, session, options), 14) + "\t";
        if (options.userTimestamps) out += rightAligned(timeText(row.start, session, options), 18) + "\t";
        // Every row reads Unmuted; a muted track shows only in its STATE line above.
        out += "Unmuted\n";
    }
}

void writeTracks(std::string& out, const std::vector<const StandInTrack*>& tracks,
                 const StandInSession& session, const WriterOptions& options) {
    out += "\n\nT R A C K  L I S T I N G\n";
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (i > 0) out += "\n\n";
        writeTrack(out, *tracks[i], session, options);
    }
}

void writeMarkers(std::string& out, const StandInSession& session, const WriterOptions& options) {
    out += "\n\nM A R K E R S  L I S T I N G\n";
    out += "#   \tLOCATION     \tTIME REFERENCE    \tUNITS    \t" + padded("NAME", markerColumn) + "\t";
    if (options.markerTrackColumns) out += padded("TRACK NAME", markerColumn) + "\tTRACK TYPE   \t";
    out += "COMMENTS\n";
    for (const auto& m : session.memoryLocations) {
        // Numbers are printed as stored, so the locations skipped here can leave gaps in the #
        // column.
        if (!m.isMarker) continue;
        // A sample count whatever options.times picks for the LOCATION column; it includes the
        // session start when the wire counts from time code zero.
        const auto reference = TimelinePosition::format(m.start, TimelinePosition::Unit::samples, session);
        out += padded(std::to_string(m.number), 4) + "\t" + padded(timeText(m.start, session, options), 13) +
               "\t" + padded(reference, 18) + "\t" + padded("Samples", 9) + "\t" +
               padded(m.name, markerColumn) + "\t";
        if (options.markerTrackColumns) {
            const bool onRuler = m.trackName.empty();
            out += padded(onRuler ? "Markers" : m.trackName, markerColumn) + "\t" +
                   padded(onRuler ? "Ruler" : "Track", markerColumn) + "\t";
        }
        // The row ends after its last tab, which leaves the COMMENTS cell empty.
        out += "\n";
    }
}

} // namespace

std::string SessionInfoTextWriter::write(const StandInSession& session, const Options& options) {
    // All three are gathered even when their lists are switched off, because the header counts
    // them. Only the tracks follow selectedTracksOnly; files and clips come from the whole
    // session.
    const auto tracks = listedTracks(session, options);
    const auto files = audioFiles(session);
    const auto clips = clipEntries(session);
    std::string out;
    writeHeader(out, session, tracks.size(), clips.size(), files.size());
    if (options.fileList) writeFiles(out, files);
    if (options.clipList) writeClips(out, clips);
    if (options.pluginList) writePlugins(out);
    if (options.trackEvents) writeTracks(out, tracks, session, options);
    if (options.markers) writeMarkers(out, session, options);
    return out;
}

} // namespace standin
