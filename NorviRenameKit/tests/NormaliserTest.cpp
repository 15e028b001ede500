/*
 * Checks what Normalizer::normalizeBytes makes of raw track names: a cleaned string and a separate
 * vector of normalized bytes. One table drives the ordinary rules, another test feeds bytes that
 * are not UTF-8, and the last one calls the function from four threads and compares with a result
 * computed beforehand.
 */
#include "NorviRenameKit/Internal/Normalizer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace norvi::rename {
namespace {

// The normalized form is a byte vector, so it is turned into a string to compare with literals and
// to print readably on failure.
std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct Case {
    const char* input;
    const char* cleaned;
    const char* normalized;
};

TEST(NormaliserTest, extensionsTempoTagsFoldingAndSeparators) {
    // A tempo tag takes at most the three digits directly before "bpm". In "Loop_1200bpm" the part
    // "200bpm" goes and "Loop_1" is the cleaned name; the underscore turns into a space only in
    // the normalized form, "Loop 1".
    const Case cases[] = {
        // audio extensions: case-insensitive, only the last one, unknown ones stay
        {"Kick.WAV", "Kick", "Kick"},
        {"Snare Top.aif", "Snare Top", "Snare Top"},
        {"Pad.mid", "Pad.mid", "Pad mid"},
        {"a.wav.wav", "a.wav", "a wav"},
        {"v2.1", "v2.1", "v2 1"},
        {"Trailing.", "Trailing.", "Trailing "},
        {".wav", "", ""},
        {"", "", ""},
        {"Vox.Opus", "Vox", "Vox"},
        // tempo tags: 2 or 3 digits then lower-case bpm, anywhere
        {"Loop 120bpm.wav", "Loop ", "Loop "},
        {"Loop_1200bpm", "Loop_1", "Loop 1"},
        {"Loop_12000bpm", "Loop_12", "Loop 12"},
        {"Loop 5bpm", "Loop 5bpm", "Loop 5bpm"},
        {"Loop 120BPM", "Loop 120BPM", "Loop 120BPM"},
        {"Loop 120 bpm", "Loop 120 bpm", "Loop 120 bpm"},
        {"90bpm", "", ""},
        {"9bpm", "9bpm", "9bpm"},
        {"Kit90bpmDry", "KitDry", "KitDry"},
        // separators: every run gives one space, nothing is trimmed
        {"--Bass--DI", "--Bass--DI", " Bass DI"},
        {"DX\tBOOM  3", "DX\tBOOM  3", "DX BOOM 3"},
        {"MX_Cue12_Str", "MX_Cue12_Str", "MX Cue12 Str"},
        // non-ASCII: compatibility decomposition, other scalars vanish without a separator
        {"Cr\u00e8me Br\u00fbl\u00e9e", "Cr\u00e8me Br\u00fbl\u00e9e", "Creme Brulee"},
        {"Kick\u2014Snare", "Kick\u2014Snare", "KickSnare"},
        {"Room\u00a0Tone", "Room\u00a0Tone", "Room Tone"},
        {"\uff46\uff55\uff4c\uff4c \uff4d\uff49\uff58", "\uff46\uff55\uff4c\uff4c \uff4d\uff49\uff58", "full mix"},
        {"\u30ad\u30c3\u30af", "\u30ad\u30c3\u30af", ""},
        {"Stra\u00dfe \U0001F3B8 Gtr", "Stra\u00dfe \U0001F3B8 Gtr", "Strae Gtr"},
    };
    for (const auto& c : cases) {
        // The checks do not stop the loop, so the trace tells which row a failure belongs to.
        SCOPED_TRACE(c.input);
        auto r = Normalizer::normalizeBytes(c.input);
        EXPECT_EQ(r.cleaned, c.cleaned);
        EXPECT_EQ(text(r.normalized), c.normalized);
    }
}

TEST(NormaliserTest, invalidUtf8IsToleratedAndKeptInCleanedName) {
    // The bytes 0xff and 0xfe can occur nowhere in UTF-8. They stay in the cleaned name and drop
    // out of the normalized one without leaving a space of their own.
    const std::string name = "Kick\xff\xfe Top.wav";
    auto r = Normalizer::normalizeBytes(name);
    EXPECT_EQ(r.cleaned, "Kick\xff\xfe Top");
    EXPECT_EQ(text(r.normalized), "Kick Top");
}

TEST(NormaliserTest, concurrentCallsAgree) {
    const std::string name = "Cr\u00e8me Loop 120bpm.WAV";
    // Computed before any thread starts; afterwards the threads only read it.
    const auto expected = Normalizer::normalizeBytes(name);
    std::vector<std::thread> threads;
    // Shared by all four threads, hence atomic; the threads only count, and the single check runs
    // after they end.
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                if (Normalizer::normalizeBytes(name) != expected) ++mismatches;
        });
    // The lambdas hold references to locals of this test, so the threads must end before those go
    // away. Destroying a thread that is still joinable would terminate the process.
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace norvi::rename
