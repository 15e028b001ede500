// kadro-damage-table [--rounds=N] [--keep=DIR] CORPUS_DIR: every AAF under the folder and the pipeline fixtures' post-like AAFs,
// each damaged eleven ways (cut short, bytes flipped in the header, FAT, directory and streams, a
// sector zeroed), through the file check and the session read as the panel runs them. Prints one
// row per way and the total: refused, read whole, read smaller or otherwise with a word from the
// check, without one, and called ready among those that read as less than the intact file. Each
// file that reads smaller without a word, or is called ready so, is listed by name.
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "Morvane/CFB/CFBFile.h"
#include "Morvane/Checks/AAFCheckRun.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/LargeSessions.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "Morvane/Validator/NativeAAFValidator.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace morvane;

namespace {

// A file that cannot be opened gives empty bytes rather than an exception.
Bytes bytesOfFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces what was there. The stream is a temporary that closes at the end of the statement, so
// the bytes can be read back at once, as judge() does.
void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What a session read gives, reduced to what a loss changes: its clips and where they lie.
struct Shape {
    std::size_t tracks = 0;
    std::size_t clips = 0;
    std::int64_t covered = 0; // the clips' summed durations, saturating
    // Track name, start and duration of each clip in reading order. Equality covers this list, so
    // a clip that only moved makes the shapes differ although every count is the same.
    std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> placed;
    bool operator==(const Shape&) const = default;
    // A drop in any one of the three is enough: 9 clips against 10 is smaller even if a track was
    // gained. A clip that moved or was renamed to another track does not count as smaller.
    bool smallerThan(const Shape& whole) const {
        return tracks < whole.tracks || clips < whole.clips || covered < whole.covered;
    }
};

// Empty means the session read refused the file with a parse error. Any other exception passes
// through and ends the run.
std::optional<Shape> readShape(const fs::path& file) {
    try {
        const auto payload = NativeAAFValidator().session(file);
        Shape shape;
        shape.tracks = payload.tracks.size();
        for (const auto& track : payload.tracks)
            for (const auto& clip : track.clips) {
                ++shape.clips;
                // Damage can leave absurd durations, and a plain signed sum of them could
                // overflow.
                shape.covered = kadro::saturatingAdd(shape.covered, clip.durationSamples);
                shape.placed.emplace_back(track.name, clip.timelineStartSamples, clip.durationSamples);
            }
        return shape;
    } catch (const AAFParseError&) {
        return std::nullopt;
    }
}

// Whether the check tells of damage: it is not ready and an entry says the file is damaged.
bool checkTellsOfDamage(const AAFCheckResult& check) {
    // A ready verdict outweighs the entries: the user would be told that all is well, so it does
    // not count as a word.
    if (check.overall.status == OverallStatus::ready) return false;
    return std::any_of(check.summary.begin(), check.summary.end(), [](const CheckEntry& entry) {
        return entry.key == "container_format" && entry.status != CheckStatus::pass;
    });
}

// Each damaged file adds one to files and to exactly one of refused, whole, otherWithWord,
// smallerSilent and otherSilent, so those five sum to files. smallerReady and checkDisagrees are
// counted on top and overlap them.
struct Row {
    int files = 0, refused = 0, whole = 0, otherWithWord = 0, otherSilent = 0, smallerSilent = 0,
        smallerReady = 0, checkDisagrees = 0;
    void add(const Row& r) {
        files += r.files, refused += r.refused, whole += r.whole, otherWithWord += r.otherWithWord;
        otherSilent += r.otherSilent, smallerSilent += r.smallerSilent, smallerReady += r.smallerReady;
        checkDisagrees += r.checkDisagrees;
    }
};

// The file's table sectors and its stream sectors, as byte ranges of the file.
struct Layout {
    // Ranges are half-open byte offsets taken from the intact file. The sets overlap: used holds
    // every sector the FAT does not mark free, so it includes those of the other lists.
    ByteRange header{0, 512};
    std::vector<ByteRange> fat, directory, miniStream, streams, used;
};

// Sector 0 follows the header, which takes up one sector's room, hence the 1: with 512-byte
// sectors, sector 0 is bytes 512 to 1023. The ull keeps the sum from wrapping in 32 bits.
ByteRange sectorRange(std::uint32_t sid, std::uint64_t size) { return {(sid + 1ull) * size, (sid + 2ull) * size}; }

Layout layoutOf(const CFBFile& file) {
    Layout out;
    const auto size = static_cast<std::uint64_t>(file.header().sectorSize);
    for (const auto sid : file.fatSectors()) out.fat.push_back(sectorRange(sid, size));
    for (const auto sid : file.followChain(file.header().firstDirSector)) out.directory.push_back(sectorRange(sid, size));
    // Entry 0 is the root, and its start sector leads to the mini stream that holds the small
    // streams. The loop below starts at 1 for that reason.
    for (const auto sid : file.followChain(file.entries()[0].startSector)) out.miniStream.push_back(sectorRange(sid, size));
    for (std::size_t i = 1; i < file.entries().size(); ++i) {
        const auto entry = file.entries()[i];
        // Streams below the cutoff live in the mini stream and their start numbers count mini
        // sectors, so following them through the FAT would give unrelated sectors.
        if (entry.type != CFBDirectoryEntry::EntryType::stream ||
            entry.byteSize < static_cast<std::uint64_t>(file.header().miniStreamCutoff))
            continue;
        for (const auto sid : file.followChain(entry.startSector)) out.streams.push_back(sectorRange(sid, size));
    }
    // The FAT fills whole sectors and can have entries for sectors beyond the end of the file;
    // those are left out.
    for (std::size_t sid = 0; sid < file.fat().size(); ++sid)
        if (file.fat()[sid] != cfbFreeSector && static_cast<std::int64_t>(sid) <= file.maxValidSid())
            out.used.push_back(sectorRange(static_cast<std::uint32_t>(sid), size));
    return out;
}

using Damage = std::function<Bytes(Bytes, const Layout&, std::mt19937&)>;

// Gives 0 to below - 1. The distribution includes its upper bound, and the test for 0 keeps the
// subtraction from wrapping to a huge number.
std::uint64_t pick(std::mt19937& random, std::uint64_t below) {
    return below == 0 ? 0 : std::uniform_int_distribution<std::uint64_t>(0, below - 1)(random);
}

// Flips `count` bytes at random places of random ranges; the file unchanged when there are none.
Bytes flipped(Bytes bytes, const std::vector<ByteRange>& ranges, int count, std::mt19937& random,
              std::uint64_t within = 0, std::uint64_t width = 0) {
    if (ranges.empty()) return bytes;
    for (int k = 0; k < count; ++k) {
        const auto& range = ranges[pick(random, ranges.size())];
        // With a width, the place is chosen inside a 128-byte directory entry: a 512-byte sector
        // has 4 entries, so within 64 and width 64 hit the second half of one of them. Without a
        // width, any byte of the range can be hit.
        const auto at = width ? range.lower + (pick(random, range.size() / 128) * 128) + within + pick(random, width)
                              : range.lower + pick(random, range.size());
        // The XOR value is 1 to 255, never 0, so each flip changes its byte. The bound matters
        // because a range covers a full sector, while the file's last one may be short.
        if (at < bytes.size()) bytes[at] ^= static_cast<std::uint8_t>(1 + pick(random, 255));
    }
    return bytes;
}

// Only shortens; a size beyond the file's leaves it as it was.
Bytes cut(Bytes bytes, std::uint64_t size) {
    bytes.resize(std::min<std::uint64_t>(size, bytes.size()));
    return bytes;
}

// The order here is the order of the table's rows, and also the order in which the ways draw from
// the shared random generator, so inserting or moving an entry changes the damage done by later
// ones.
const std::vector<std::pair<std::string, Damage>>& damages() {
    static const std::vector<std::pair<std::string, Damage>> all{
        {"cut to half", [](Bytes b, const Layout&, std::mt19937&) { return cut(b, b.size() / 2); }},
        {"cut to 9/10", [](Bytes b, const Layout&, std::mt19937&) { return cut(b, b.size() / 10 * 9); }},
        {"last sector cut", [](Bytes b, const Layout& l, std::mt19937&) {
             return cut(b, b.size() - std::min<std::uint64_t>(b.size(), l.header.size()));
         }},
        {"header field flipped", [](Bytes b, const Layout&, std::mt19937& r) {
             // Starts past the signature and class id, so the file is still recognised as a
             // compound file, and stops where the DIFAT array begins at byte 76.
             return flipped(std::move(b), {{24, 76}}, 1, r);
         }},
        {"header DIFAT flipped", [](Bytes b, const Layout& l, std::mt19937& r) {
             // Aims at the entries in use, four bytes per FAT sector: with 3 FAT sectors the range
             // is bytes 76 to 87. The minimum of one keeps the range from being empty.
             return flipped(std::move(b), {{76, 76 + 4 * std::max<std::uint64_t>(1, l.fat.size())}}, 1, r);
         }},
        {"FAT flipped", [](Bytes b, const Layout& l, std::mt19937& r) { return flipped(std::move(b), l.fat, 2, r); }},
        {"directory fields flipped", [](Bytes b, const Layout& l, std::mt19937& r) {
             // The second half of a directory entry holds its type, tree links, start sector and
             // size; the first half is the name.
             return flipped(std::move(b), l.directory, 1, r, 64, 64);
         }},
        {"directory name flipped", [](Bytes b, const Layout& l, std::mt19937& r) {
             // Sixteen bytes are the first eight UTF-16 units of the name, where even short names
             // have characters.
             return flipped(std::move(b), l.directory, 1, r, 0, 16);
         }},
        {"mini stream flipped", [](Bytes b, const Layout& l, std::mt19937& r) {
             return flipped(std::move(b), l.miniStream, 4, r);
         }},
        {"stream flipped", [](Bytes b, const Layout& l, std::mt19937& r) { return flipped(std::move(b), l.streams, 4, r); }},
        {"sector zeroed", [](Bytes b, const Layout& l, std::mt19937& r) {
             if (l.used.empty()) return b;
             const auto range = l.used[pick(r, l.used.size())];
             std::fill(b.begin() + static_cast<std::ptrdiff_t>(range.lower),
                       b.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(range.upper, b.size())), 0);
             return b;
         }},
    };
    return all;
}

// The label names the file in the output and also seeds its random damage, so it must not depend
// on where the scratch folder lies.
struct Source {
    fs::path path;
    std::string label;
};

std::vector<Source> sources(const fs::path& corpus, const fs::path& scratch) {
    std::vector<Source> out;
    // If the argument is not a folder, the table is made from the fixtures alone.
    if (fs::is_directory(corpus))
        for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
            auto extension = entry.path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
            if (entry.is_regular_file() && extension == ".aaf")
                out.push_back({entry.path(), fs::relative(entry.path(), corpus).string()});
        }
    // Directory iteration has no set order, so sorting gives the same listing each run. The
    // fixtures are added afterwards in their own order.
    std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.label < b.label; });
    auto scenarios = fixtures::PipelineFixtures::all();
    scenarios.push_back(fixtures::LargeSessions::reel());
    for (const auto& scenario : scenarios) {
        // Each scenario gets a folder under its name, so equal names would write over each other.
        const auto written = fixtures::FixtureWriter::write(scenario, scratch / "fixtures" / scenario.name);
        out.push_back({written.aaf, "fixture " + scenario.name});
    }
    return out;
}

// Where the files that read smaller without a word are kept, when asked.
fs::path keptFolder;

// Where each intact file's session document and check verdict are written, when asked, to compare
// the readings of two builds.
fs::path dumpFolder;

// Flattens a label into a single file name: "a/b.aaf: cut to half" becomes "a_b.aaf__cut_to_half".
std::string fileNameFor(std::string label) {
    std::replace_if(label.begin(), label.end(), [](char c) { return c == '/' || c == ' ' || c == ':'; }, '_');
    return label;
}

void dump(const fs::path& at, const std::string& label) {
    if (dumpFolder.empty()) return;
    const auto check = AAFCheckRun::check(at);
    auto text = NativeAAFValidator().sessionJSON(at) + "\n" + check.overall.summaryText + "\n";
    for (const auto& entry : check.summary) text += entry.key + ": " + entry.value + "\n";
    writeFile(dumpFolder / (fileNameFor(label) + ".txt"), Bytes(text.begin(), text.end()));
}

// The damaged file and, beside it, the intact one it was made from, to compare the two.
void keep(const fs::path& at, const Bytes& intact, const std::string& label) {
    if (keptFolder.empty()) return;
    // Must run while the damaged copy is still in place, since the next call of judge() overwrites
    // it. The folder has to exist already, as nothing here creates it.
    fs::copy_file(at, keptFolder / (fileNameFor(label) + ".aaf"), fs::copy_options::overwrite_existing);
    writeFile(keptFolder / (fileNameFor(label) + ".intact.aaf"), intact);
}

// Writes one damaged copy, runs the session read and the check on it, and books the outcome
// against the intact file's shape. Labels of files that lost something without a warning are added
// to silent.
void judge(const Bytes& damaged, const Bytes& intact, const fs::path& at, const Shape& whole, Row& row,
           const std::string& label, std::vector<std::string>& silent) {
    writeFile(at, damaged);
    const auto shape = readShape(at);
    // Stays empty when the check itself throws a parse error, which counts as a refusal below.
    std::optional<AAFCheckResult> check;
    try {
        check = AAFCheckRun::check(at);
    } catch (const AAFParseError&) {
    }
    ++row.files;
    // A failed check with a single summary entry also counts as refusing the file. The session
    // read and the check should refuse the same files, and checkDisagrees counts where they do
    // not.
    const bool checkRefused = !check || (check->overall.status == OverallStatus::fail && check->summary.size() == 1);
    if (checkRefused != !shape) ++row.checkDisagrees;
    if (!shape) {
        ++row.refused;
        return;
    }
    if (*shape == whole) {
        ++row.whole;
        return;
    }
    const bool word = check && checkTellsOfDamage(*check);
    const bool smaller = shape->smallerThan(whole);
    if (!word && smaller) keep(at, intact, label);
    if (word) ++row.otherWithWord;
    else if (smaller) ++row.smallerSilent, silent.push_back(label + " (smaller, no word)");
    else ++row.otherSilent;
    // A ready verdict makes checkTellsOfDamage() false, so a file counted here is already in
    // smallerSilent, and its label appears in the list twice.
    if (smaller && check && check->overall.status == OverallStatus::ready)
        ++row.smallerReady, silent.push_back(label + " (smaller, called ready)");
}

// The column widths are tied to the header line that main() prints, so a change to one needs the
// other.
void printRow(const std::string& name, const Row& r) {
    std::cout << "| " << std::left << std::setw(26) << name << std::right << " | " << std::setw(5) << r.files << " | "
              << std::setw(7) << r.refused << " | " << std::setw(10) << r.whole << " | " << std::setw(10)
              << r.otherWithWord << " | " << std::setw(13) << r.smallerSilent << " | " << std::setw(12)
              << r.otherSilent << " | " << std::setw(12) << r.smallerReady << " | " << std::setw(13)
              << r.checkDisagrees << " |\n";
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 1;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The 9 is the length of "--rounds=". Text that is not a number reads as 0, which is
        // raised to 1.
        if (arg.starts_with("--rounds=")) rounds = std::max(1, std::atoi(arg.c_str() + 9));
        else if (arg.starts_with("--keep=")) keptFolder = arg.substr(7);
        else if (arg.starts_with("--dump=")) dumpFolder = arg.substr(7);
        else args.push_back(arg);
    }
    // Options not known above end up in args, so the test for a leading dash turns a mistyped one
    // into the usage message.
    if (args.size() != 1 || args[0].starts_with("-")) {
        std::cerr << "usage: kadro-damage-table [--rounds=N] [--keep=DIR] CORPUS_DIR\n"
                     "  --rounds=N: N damaged copies per way (random ways differ each round)\n"
                     "  --keep=DIR: copies of the files that read smaller without a word go to DIR\n"
                     "  --dump=DIR: each intact file's session document and check verdict go to DIR\n";
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "kadro-damage-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in the string itself, so the pattern must be
    // writable and holds the real path only after this call.
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path scratch = pattern;
    std::map<std::string, Row> rows;
    std::vector<std::string> silent;
    int intact = 0;
    for (const auto& source : sources(args[0], scratch)) {
        // Fixtures are damaged beside their media; corpus files, which must not change, in the scratch
        // folder, where the intact copy is read too so that both find the same media.
        const bool fixture = source.path.string().starts_with(scratch.string());
        // The intact bytes and each damaged version go to this same path in turn, so differences
        // in the reading come from the bytes and not from the place.
        const auto place = fixture ? source.path.parent_path() / "damaged.aaf" : scratch / "damaged.aaf";
        const Bytes bytes = bytesOfFile(source.path);
        writeFile(place, bytes);
        const auto whole = readShape(place);
        if (!whole) continue; // refused whole: nothing to compare with
        ++intact;
        dump(place, source.label);
        // The ranges are copied out as plain numbers, so the opened file need not outlive this
        // statement. They stay valid for each damaged version, because each one starts from the
        // same intact bytes.
        const auto layout = layoutOf(*CFBFile::open(place));
        // Seeding from the label makes a file's damage independent of which other files are in the
        // corpus. The generator runs on through the rounds, so flips differ between rounds while
        // the cuts repeat.
        std::mt19937 random(static_cast<unsigned>(std::hash<std::string>{}(source.label)));
        for (int round = 0; round < rounds; ++round)
            for (const auto& [name, damage] : damages())
                judge(damage(bytes, layout, random), bytes, place, *whole, rows[name],
                      source.label + ": " + name + (rounds > 1 ? " " + std::to_string(round) : ""), silent);
        fs::remove(place);
    }
    fs::remove_all(scratch);
    std::cout << intact << " intact files that read, each damaged " << damages().size() << " ways"
              << (rounds > 1 ? ", " + std::to_string(rounds) + " rounds" : "") << "\n\n"
              << "| damage                     |     n | refused | read whole | with word  | smaller, none "
                 "| other, none  | smaller+ready | check differs |\n"
              << "|---|---|---|---|---|---|---|---|---|\n";
    Row total;
    // Walks damages() and not the map, which would sort the rows by name. Looking up a way that
    // was never run creates a row of zeros, so the table is complete even when no file could be
    // read.
    for (const auto& [name, damage] : damages()) {
        printRow(name, rows[name]);
        total.add(rows[name]);
    }
    printRow("all", total);
    for (const auto& line : silent) std::cout << "  " << line << "\n";
    return 0;
}
