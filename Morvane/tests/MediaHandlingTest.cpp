/*
 * Checks how an AAF's media is judged (embedded, linked and found, found by name, or missing) and
 * how bit depth, handle length and sample rate are worked out. The link tests write tiny files
 * into a temporary folder, because the code under test looks at the disk. The header tests build
 * WAVE and AIFF bytes in memory, and the remaining ones fill plain structs. resolveMediaHandling()
 * is checked for the verdict on a whole set of links, linkPlace() for the answer on one link.
 */
#include "Morvane/Domain/MediaHandling.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

// Owns a folder for the length of one test and removes it with everything in it, also when an
// assertion ends the test early. The name depends on the process id alone, so two of these alive
// at once in one process would share a folder, and the first to go would delete the other's files.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("kadro-media-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    fs::path touch(const fs::path& relative) const {
        const auto p = path / relative;
        // An output stream does not create folders, so the parents must exist first.
        fs::create_directories(p.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk when the path is returned.
        std::ofstream(p) << "x";
        return p;
    }
};

// Writes the characters without a terminator or padding, so a chunk tag must be given as exactly
// four, as in "fmt " with its space.
void putTag(Bytes& b, std::string_view tag) {
    b.insert(b.end(), tag.begin(), tag.end());
}

// A RIFF/WAVE header with optional chunks before "fmt ".
Bytes wav(std::uint16_t bits, const std::vector<std::pair<std::string, std::uint32_t>>& before = {}) {
    Bytes b;
    putTag(b, "RIFF");
    // The RIFF size stays 0 and the tests still expect a bit depth, so the parser must not depend
    // on this field.
    kadro::appendLE<std::uint32_t>(b, 0);
    putTag(b, "WAVE");
    for (const auto& [tag, size] : before) {
        putTag(b, tag);
        kadro::appendLE<std::uint32_t>(b, size);
        // RIFF chunks start at even offsets. A 5-byte chunk takes 6 bytes here while its size
        // field still says 5.
        b.insert(b.end(), size + (size % 2), 0);
    }
    putTag(b, "fmt ");
    kadro::appendLE<std::uint32_t>(b, 16);
    Bytes fmt(16, 0);
    // Bits per sample is the last 16-bit field of the format body, at offset 14. Channels and rate
    // stay 0, since the depth is the one value under test.
    kadro::storeLE(fmt.data() + 14, bits);
    b.insert(b.end(), fmt.begin(), fmt.end());
    return b;
}

// The form type is a parameter so that a test can also pass one the parser must refuse. AIFF
// numbers are big-endian, unlike those in wav().
Bytes aiff(std::string_view form, std::uint16_t bits) {
    Bytes b;
    putTag(b, "FORM");
    kadro::appendBE<std::uint32_t>(b, 0);
    putTag(b, form);
    putTag(b, "COMM");
    kadro::appendBE<std::uint32_t>(b, 18);
    Bytes comm(18, 0);
    // In a COMM body the sample size follows two bytes of channels and four of frame count, which
    // puts it at offset 6.
    kadro::storeBE(comm.data() + 6, bits);
    b.insert(b.end(), comm.begin(), comm.end());
    return b;
}

} // namespace

TEST(MediaHandling, VerdictsWithoutLinkedFiles) {
    using V = MediaHandling::Verdict;
    // With embedded essence the disk is not asked: these paths do not exist.
    EXPECT_EQ(MediaHandling::resolveMediaHandling(2, {}, std::nullopt),
              (V{"Embedded", morvane::CheckStatus::pass, {}}));
    EXPECT_EQ(MediaHandling::resolveMediaHandling(1, {"/nowhere/a.wav"}, std::nullopt),
              (V{"Embedded + linked references", morvane::CheckStatus::pass, {}}));
    EXPECT_EQ(MediaHandling::resolveMediaHandling(0, {}, std::nullopt),
              (V{"No media references", morvane::CheckStatus::info, {}}));
}

TEST(MediaHandling, LinkedFilesFoundPartlyOrNotAtAll) {
    TempDir dir;
    // Stands for the folder that holds the AAF. b.wav and e.wav lie in its "Audio Files"
    // subfolder, so links that name other folders can match them by name alone.
    const auto aafFolder = dir.path / "project";
    dir.touch("project/Audio Files/b.wav");
    dir.touch("project/Audio Files/e.wav");
    // The space in the file name is there so that the link below needs %20.
    const auto absolute = dir.touch("elsewhere/a b.wav");
    // The volume name is dropped: "/<volume>/<rest>" also tries "/<rest>".
    const auto withVolume = "file:///Volume" + fs::path(absolute).string();
    std::string encoded;
    for (char c : withVolume)
        encoded += c == ' ' ? std::string("%20") : std::string(1, c);
    using Place = MediaHandling::LinkPlace;
    using Status = morvane::CheckStatus;
    // Takes the opening words with the count and adds the plural ending. The row with a single
    // file spells out its own text, because the wording changes to "its" and "it".
    const auto byName = [](const char* files) {
        return std::string(files) +
               " found by their names beside the AAF, not at the paths their links name: Pro "
               "Tools looks only there, so it may ask for them when importing.";
    };
    // Fields given as {} or left off at the end of a row are empty optionals. Rows with a missing
    // file expect an action, and rows whose files were all found, some by name, expect an
    // explanation. In "partly", b.wav is found by name, yet the missing c.wav decides the verdict.
    const struct {
        const char* what;
        std::vector<std::string> links;
        std::string value;
        Status status;
        std::optional<std::string> action, explanation;
    } cases[] = {
        {"at their paths", {encoded, absolute.string()}, "Linked \u2014 2 files resolved", Status::pass, {}},
        {"one at its path", {encoded}, "Linked \u2014 1 file resolved", Status::pass, {}},
        // Found beside the AAF only by name: an import that looks at the link's path does not find them.
        {"by name beside the AAF",
         {"file:///Other/b.wav", "/Other/e.wav"},
         "Linked \u2014 2 files found by name",
         Status::warn,
         {},
         byName("2 linked files were")},
        {"one by name",
         {"/Other/b.wav"},
         "Linked \u2014 1 file found by name",
         Status::warn,
         {},
         "1 linked file was found by its name beside the AAF, not at the path its link names: Pro Tools "
         "looks "
         "only there, so it may ask for it when importing."},
        {"both ways",
         {encoded, "/Other/b.wav", "/Other/e.wav"},
         "Linked \u2014 1 resolved, 2 by name",
         Status::warn,
         {},
         byName("2 linked files were")},
        {"partly",
         {"/gone/c.wav", "/gone/b.wav"},
         "1 of 2 linked files found",
         Status::warn,
         "Some linked media is missing. Relink the audio folder before importing."},
        {"none",
         {"/gone/c.wav", "/gone/d.wav"},
         "All 2 linked files missing",
         Status::fail,
         "All linked media is missing. Relink the audio folder before importing."},
        {"the one",
         {"/gone/c.wav"},
         "The linked file is missing",
         Status::fail,
         "All linked media is missing. Relink the audio folder before importing."},
    };
    // The row's label is printed on failure, since the line number is the same for all rows.
    for (const auto& c : cases)
        EXPECT_EQ(MediaHandling::resolveMediaHandling(0, c.links, aafFolder),
                  (MediaHandling::Verdict{c.value, c.status, c.action, c.explanation}))
            << c.what;

    EXPECT_EQ(MediaHandling::linkPlace(encoded, aafFolder), Place::atLinkedPath);
    EXPECT_EQ(MediaHandling::linkPlace("/Other/b.wav", aafFolder), Place::besideAAF);
    // Without a folder only the named path counts; a bad escape leaves the text as it is.
    EXPECT_EQ(MediaHandling::linkPlace("/Other/b.wav", std::nullopt), Place::missing);
    EXPECT_EQ(MediaHandling::linkPlace(absolute.string(), std::nullopt), Place::atLinkedPath);
    // The percent sign is followed by ".w", which is not a hex pair, so the name must be looked up
    // unchanged.
    const auto percent = dir.touch("elsewhere/100%.wav");
    EXPECT_EQ(MediaHandling::linkPlace(percent.string(), std::nullopt), Place::atLinkedPath);
}

// The link read as path text: separators repeated or at the end, a volume alone, a relative path.
TEST(MediaHandling, LinkedPathForms) {
    TempDir dir;
    const auto aafFolder = dir.path / "project";
    dir.touch("project/Audio Files/b.wav");
    // a.wav exists in "elsewhere" and not beside the AAF, so a row that misses its path cannot be
    // rescued by the search by name. b.wav is the name that search can find.
    const auto absolute = dir.touch("elsewhere/a.wav").string();
    std::string doubled;
    for (char c : absolute) doubled += c == '/' ? std::string("//") : std::string(1, c);
    using Place = MediaHandling::LinkPlace;
    // Repeated separators count as one, also around the volume name. A separator at the end spoils
    // both the path and the name. Without a leading separator no volume is dropped, so "Volume"
    // plus a path is missing, while a bare "b.wav" still matches by name. In the last row the
    // broken escape stays in the text, and no file is called "b.wav%2".
    const struct {
        std::string link;
        Place place;
    } cases[] = {
        {"//Volume" + doubled, Place::atLinkedPath},
        {"/Volume/" + doubled, Place::atLinkedPath},
        {"/Volume" + absolute + "/", Place::missing},
        {"Volume" + absolute, Place::missing},
        {"/Volume", Place::missing},
        {"/Volume/", Place::missing},
        {"//", Place::missing},
        {"/Other//b.wav", Place::besideAAF},
        {"/Other/b.wav/", Place::missing},
        {"b.wav", Place::besideAAF},
        {"/Other/b.wav%2", Place::missing},
    };
    for (const auto& c : cases) EXPECT_EQ(MediaHandling::linkPlace(c.link, aafFolder), c.place) << c.link;
}

TEST(MediaHandling, WaveAndAiffHeaders) {
    EXPECT_EQ(MediaHandling::parseWavBitsPerSample(wav(24)), 24);
    // 0 and 65 both lie outside the accepted depths and give no value, not a clamped one.
    EXPECT_EQ(MediaHandling::parseWavBitsPerSample(wav(0)), std::nullopt);
    EXPECT_EQ(MediaHandling::parseWavBitsPerSample(wav(65)), std::nullopt);
    // The LIST chunk takes 8 + 6 bytes. Stepping by 8 + 5 would land on the pad byte and miss "fmt
    // ".
    EXPECT_EQ(MediaHandling::parseWavBitsPerSample(wav(16, {{"LIST", 5}})), 16)
        << "odd chunk with its pad byte";
    EXPECT_EQ(MediaHandling::parseWavBitsPerSample(wav(16, {{"JUNK", 0}})), std::nullopt)
        << "size 0 ends the walk";
    auto truncated = wav(24);
    // The format body keeps 12 of its 16 bytes, so the depth at offset 14 is gone although the
    // size field still promises it.
    truncated.resize(truncated.size() - 4);
    EXPECT_EQ(MediaHandling::parseWavBitsPerSample(truncated), std::nullopt);
    EXPECT_EQ(MediaHandling::parseAiffBitsPerSample(aiff("AIFC", 16)), 16);
    EXPECT_EQ(MediaHandling::parseAiffBitsPerSample(aiff("AIFF", 24)), 24);
    EXPECT_EQ(MediaHandling::parseAiffBitsPerSample(aiff("XXXX", 16)), std::nullopt);
    EXPECT_EQ(MediaHandling::parseWavBitsPerSample(aiff("AIFF", 24)), std::nullopt);
}

TEST(MediaHandling, HandleLengthWithoutSourceLengths) {
    // The mob id comes from the in-point, so clips with the same in-point share a source. With no
    // source lengths passed in, the tail cannot be worked out and shows as a dash.
    auto clip = [](std::int64_t in, std::int64_t out) {
        AAFClipParser::Clip c;
        c.mobID = "m" + std::to_string(in);
        c.sourceIn = in;
        c.sourceOut = out;
        return c;
    };
    AAFClipParser::Track audio;
    audio.clips = {clip(48000, 96000), clip(24000, 48000)};
    AAFClipParser::Track video;
    video.isVideo = true;
    video.clips = {clip(10, 20)};
    // The heads are 48000 / 48000 = 1.0 s and 24000 / 48000 = 0.5 s, so the minimum is 0.5 and one
    // clip is below 1 s. The video clip's in-point of 10 must not count, or the minimum would be
    // far smaller.
    EXPECT_EQ(MediaHandling::detectHandleLength({audio, video}, {}, 48000),
              "Head min 0.5s \u00B7 Tail min \u2014 \u2014 1 clip(s) below 1s");
    audio.clips = {clip(96000, 100000)};
    // The head is 96000 / 48000 = 2.0 s. No clip is below one second, so the wording changes from
    // "min" to "at least" and the clip count goes away.
    EXPECT_EQ(MediaHandling::detectHandleLength({audio}, {}, 48000),
              "Head \u2265 2.0s \u00B7 Tail \u2265 \u2014");
    audio.clips = {clip(0, 100), clip(0, 200)};
    // In-points of 0 and no source lengths leave neither head nor tail to report, so the whole
    // text is one dash.
    EXPECT_EQ(MediaHandling::detectHandleLength({audio, video}, {}, 48000), "\u2014");
    audio.clips = {clip(1, 100)};
    // 1 / 48000 s would round to 0.0, so the text says "<0.1s" to show that a head exists.
    EXPECT_EQ(MediaHandling::detectHandleLength({audio}, {}, 48000),
              "Head min <0.1s \u00B7 Tail min \u2014 \u2014 1 clip(s) below 1s");
}

TEST(MediaHandling, SampleRatesPreferEmbeddedFormat) {
    AAFEssenceStats stats;
    stats.fallbackRates = {48000, 44100};
    // The fallback rates come back in ascending order.
    EXPECT_EQ(MediaHandling::resolvedSampleRates(stats), (std::vector<std::int64_t>{44100, 48000}));
    stats.sampleRates = {96000};
    // A rate from the embedded format replaces the fallback rates; the two lists are not merged.
    EXPECT_EQ(MediaHandling::resolvedSampleRates(stats), (std::vector<std::int64_t>{96000}));
    stats.bitDepths = {16};
    // With nothing in the first argument the depth comes from the stats, and with neither there is
    // no value rather than 0.
    EXPECT_EQ(MediaHandling::resolveBitDepth({}, stats), 16);
    EXPECT_EQ(MediaHandling::resolveBitDepth({}, {}), std::nullopt);
}
