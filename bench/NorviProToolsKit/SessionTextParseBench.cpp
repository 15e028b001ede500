// Parsing session-info text exports by both readers, each given an export whose rows it keeps: the
// arrangement reader reads timecode times, the session text reader sample times. The exports are made
// from the corpus's largest one (its times in 23.976 timecode), as it is and with its times written
// as samples: the file as it is (argument 0) and its track listing repeated to range(0) MB. Beside
// them, only reading the same file into a buffer kept from one pass to the next; the copy benchmarks
// read the file and copy an already parsed result (what making the readers' records alone costs).
// The session text reader also reads the samples export with an accented letter in each track's name,
// as an export in UTF-8 of a session named in another language has. Each parse is also measured against
// reading its bytes at 300 MB/s.
#include "NorviProToolsKit/SessionText/ProToolsSessionInfoParser.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

namespace {

namespace fs = std::filesystem;

const fs::path largestText = kadro::testing::corpusDir() / "session-text/dawfilekit" /
                             "SessionText_FPPFinal_23-976fps_DefaultExportOptions_PT2020.3.txt";
constexpr double goalBytesPerSecond = 300e6;
constexpr std::int64_t samplesPerFrame = 2002; // 48 kHz at 23.976 fps

enum class Times { timecode, samples };

// "   01:00:13:19" as "       2880960"-style samples, the column's width kept; other text as it is.
std::string asSamples(const std::string& cell) {
    int h = 0, m = 0, s = 0, f = 0;
    if (std::sscanf(cell.c_str(), " %d:%d:%d:%d", &h, &m, &s, &f) != 4) return cell;
    const auto samples = ((std::int64_t(h) * 3600 + m * 60 + s) * 24 + f) * samplesPerFrame;
    char text[32];
    std::snprintf(text, sizeof text, "%*lld", int(cell.size()), static_cast<long long>(samples));
    return text;
}

// The corpus export's lines with the event rows' times as `times` says.
std::vector<std::string> exportLines(Times times) {
    std::ifstream in(largestText, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        if (times == Times::samples && cells.size() >= 7 && cells[0] != "CHANNEL ") {
            for (std::size_t c = 3; c <= 5; ++c) cells[c] = asSamples(cells[c]);
            line.clear();
            for (std::size_t c = 0; c < cells.size(); ++c) line += (c ? "\t" : "") + cells[c];
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The export whole when `megabytes` is 0; else its track listing repeated, each copy's tracks named
// apart, until the text holds that many megabytes. With `accented`, each track's name ends in " é".
std::string exportText(Times times, std::int64_t megabytes, bool accented) {
    const auto lines = exportLines(times);
    std::size_t tracks = 0, markers = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with("T R A C K  L I S T I N G")) tracks = i + 1;
        if (lines[i].starts_with("M A R K E R S  L I S T I N G")) markers = i;
    }
    const auto join = [&](std::size_t from, std::size_t to, const std::string& suffix) {
        std::string out;
        for (std::size_t i = from; i < to; ++i)
            out += (suffix.empty() || !lines[i].starts_with("TRACK NAME:\t") ? lines[i] : lines[i] + suffix) + "\n";
        return out;
    };
    std::string text = join(0, tracks, {});
    const auto target = static_cast<std::size_t>(megabytes) * 1000 * 1000;
    int copy = 0;
    do text += join(tracks, markers, (copy ? " " + std::to_string(copy) : std::string()) + (accented ? " \xC3\xA9" : ""));
    while (++copy, text.size() < target);
    return text + join(markers, lines.size(), {});
}

// The exports, each written once to a file under one scratch folder.
class Exports {
public:
    const fs::path& file(Times times, std::int64_t megabytes, bool accented = false) {
        auto& path = files_[{times, megabytes, accented}];
        if (path.empty()) {
            path = folder_ / (std::string(accented ? "accented-" : "") + (times == Times::samples ? "samples-" : "timecode-") +
                              std::to_string(megabytes) + ".txt");
            std::ofstream(path, std::ios::binary) << exportText(times, megabytes, accented);
        }
        return path;
    }

private:
    kadro::testing::ScratchFolder folder_;
    std::map<std::tuple<Times, std::int64_t, bool>, fs::path> files_;
};

Exports* exports = nullptr;

// The file's bytes into `text`, whose storage is reused when it is large enough.
void readText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    text.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
}

bool skipWithoutCorpus(benchmark::State& state) {
    kadro::LogChannel::setSystemLogLevel(kadro::LogChannel::Level::fault);
    if (fs::exists(largestText)) return false;
    state.SkipWithError("corpus not found (../shared/corpus); skipping");
    return true;
}

auto textRecords(const std::string& text) {
    return norvi::protools::SessionTextParser::parse(text, {}, [](const std::string&) { return false; });
}
// Its file lookups find nothing, so each distinct file costs its failed search.
auto arrangementRecords(const std::string& text) {
    return norvi::protools::ProToolsSessionInfoParser::parse(text, "/nowhere/Audio Files");
}

// Reads (and with `parse`, parses) the export; rows kept and bytes per pass as counters.
template <class Parse> void readExport(benchmark::State& state, Times times, Parse parse, bool accented = false) {
    if (skipWithoutCorpus(state)) return;
    const auto& file = exports->file(times, state.range(0), accented);
    std::string text;
    std::size_t rows = 0;
    for (auto _ : state) {
        readText(file, text);
        const auto records = parse(text);
        benchmark::DoNotOptimize(records);
        rows = 0;
        for (const auto count : records.tracks()) rows += count;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["rows_kept"] = static_cast<double>(rows);
}

// Only what the readers keep is counted, so a reader that drops every row shows 0.
struct TextRows {
    norvi::protools::ProToolsSessionText parsed;
    std::vector<std::size_t> tracks() const {
        std::vector<std::size_t> out;
        for (const auto& t : parsed.tracks) out.push_back(t.rows.size());
        return out;
    }
};
struct ArrangementRows {
    std::vector<norvi::protools::SessionTrackImport> parsed;
    std::vector<std::size_t> tracks() const {
        std::vector<std::size_t> out;
        for (const auto& t : parsed) out.push_back(t.clips.size());
        return out;
    }
};

void BM_ReadTimecodeExport(benchmark::State& state) {
    readExport(state, Times::timecode, [](const std::string&) { return ArrangementRows{}; });
}
void BM_ReadSamplesExport(benchmark::State& state) {
    readExport(state, Times::samples, [](const std::string&) { return TextRows{}; });
}
void BM_ParseSessionText(benchmark::State& state) {
    readExport(state, Times::samples, [](const std::string& text) { return TextRows{textRecords(text)}; });
}
void BM_ParseAccentedSessionText(benchmark::State& state) {
    readExport(state, Times::samples, [](const std::string& text) { return TextRows{textRecords(text)}; }, true);
}
void BM_ParseSessionArrangement(benchmark::State& state) {
    readExport(state, Times::timecode, [](const std::string& text) { return ArrangementRows{arrangementRecords(text)}; });
}

// Reading the file, then copying the records `parse` made from it once.
template <class Parse> void copyParsed(benchmark::State& state, Times times, Parse parse) {
    if (skipWithoutCorpus(state)) return;
    const auto& file = exports->file(times, state.range(0));
    std::string text;
    readText(file, text);
    const auto parsed = parse(text);
    for (auto _ : state) {
        readText(file, text);
        auto copy = parsed;
        benchmark::DoNotOptimize(copy);
    }
}

void BM_CopyParsedSessionText(benchmark::State& state) {
    copyParsed(state, Times::samples, textRecords);
}
void BM_CopyParsedSessionArrangement(benchmark::State& state) {
    copyParsed(state, Times::timecode, arrangementRecords);
}

constexpr std::int64_t largeMB = 5;

} // namespace

BENCHMARK(BM_ReadTimecodeExport)->Arg(0)->Arg(largeMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSamplesExport)->Arg(0)->Arg(largeMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseSessionText)->Arg(0)->Arg(largeMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAccentedSessionText)->Arg(0)->Arg(largeMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseSessionArrangement)->Arg(0)->Arg(largeMB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyParsedSessionText)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyParsedSessionArrangement)->Arg(0)->Unit(benchmark::kMicrosecond);

using kadro::bench::Ratio;

int main(int argc, char** argv) {
    Exports made;
    exports = &made;
    std::vector<Ratio> ratios{
        Ratio::described("session text records copied", "BM_CopyParsedSessionText/0", "BM_ReadSamplesExport/0",
                         "reading the file"),
        Ratio::described("session arrangement records copied", "BM_CopyParsedSessionArrangement/0",
                         "BM_ReadTimecodeExport/0", "reading the file")};
    // Against the goal rate: the time the file's bytes take at 300 MB/s.
    for (const std::int64_t mb : {std::int64_t(0), largeMB}) {
        const auto size = [&](Times times, bool accented = false) {
            return fs::exists(largestText) ? static_cast<double>(fs::file_size(made.file(times, mb, accented))) : 0.0;
        };
        const auto what = mb ? " of a " + std::to_string(mb) + " MB export" : std::string(" of the corpus export");
        auto arrangement = Ratio::ofBudget("BM_ParseSessionArrangement/" + std::to_string(mb),
                                           size(Times::timecode) / goalBytesPerSecond, "300 MB/s");
        arrangement.label = "session arrangement parse" + what;
        auto text = Ratio::ofBudget("BM_ParseSessionText/" + std::to_string(mb), size(Times::samples) / goalBytesPerSecond,
                                    "300 MB/s");
        text.label = "session text parse" + what;
        auto accented = Ratio::ofBudget("BM_ParseAccentedSessionText/" + std::to_string(mb),
                                        size(Times::samples, true) / goalBytesPerSecond, "300 MB/s");
        accented.label = "accented session text parse" + what;
        ratios.push_back(arrangement);
        ratios.push_back(accented);
        ratios.push_back(text);
    }
    const auto code = kadro::bench::runWithRatios(argc, argv, ratios);
    exports = nullptr;
    return code;
}
