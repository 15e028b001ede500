/*
 * Checks the clip values behind a drag: their stem format codes, the refusals on creating and on
 * decoding a clip, the file check before a drag, and the flat descriptor made from a clip. A
 * refusal is a thrown QuillonError, which the helper turns into an optional case, so a table row
 * can state either the case it expects or an empty value. Clips are built first and checked
 * against the disk later, through validatedForDrag. Rows with two faults at once pin the order of
 * the checks.
 */
#include "NorviQuillonKit/Quillon/PanelDragClip.h"
#include "NorviQuillonKit/Quillon/PanelDragDescriptor.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"

#include "KadroShared/Core/Coding/DecodingError.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace quillon;
using Case = QuillonError::Case;

namespace {

// No test creates this file, yet clips built from it must be accepted, so construction can't
// depend on the file existing.
const PanelURL wav = PanelURL::file("/media/a.wav");
const double inf = std::numeric_limits<double>::infinity();

// Gives an empty optional when f returns normally. An exception that isn't a QuillonError passes
// through and fails the running test, so it can't be mistaken for either outcome.
template <class F> std::optional<Case> refusal(F&& f) {
    try {
        f();
    } catch (const QuillonError& e) {
        return e.kind();
    }
    return std::nullopt;
}

} // namespace

TEST(PanelStemFormat, NamedCodesAndTheirParts) {
    EXPECT_EQ(PanelStemFormat::supported().size(), 34u);
    // The upper 16 bits of a code are its signed index and the lower 16 its channel count. Stereo
    // is 0x10002, giving 1 and 2; none is 0xff9c0000, and 0xff9c read as a signed 16-bit number is
    // -100.
    EXPECT_EQ(PanelStemFormat::stereo.index(), 1);
    EXPECT_EQ(PanelStemFormat::stereo.channelCount(), 2u);
    EXPECT_EQ(PanelStemFormat::none.index(), -100);
    EXPECT_EQ(PanelStemFormat::any.index(), -1);
    // Neither count can be negative, so a sum of zero shows that both are zero.
    EXPECT_EQ(PanelStemFormat::none.channelCount() + PanelStemFormat::any.channelCount(), 0u);
    EXPECT_EQ(PanelStemFormat::ambisonics7ACN.channelCount(), 64u);
    // The first two are the codes of none and any. The third joins stereo's index 1 to three
    // channels: halves that look plausible aren't enough, the whole code has to be a supported
    // one.
    for (auto raw : {0xff9c0000u, 0xffff0000u, 0x10003u})
        EXPECT_FALSE(PanelStemFormat{raw}.isDroppable()) << raw;
}

TEST(PanelAudioClip, CreationChecksInOrder) {
    const auto web = *PanelURL::parse("https://example.com/a.wav");
    const auto stereo = PanelStemFormat::stereo;
    struct Row {
        std::string name;
        std::function<void()> make;
        // Empty means that the construction must succeed.
        std::optional<Case> expected;
    };
    // Strings with a NUL are built with an explicit length, because a plain literal would end at
    // the NUL. With both a bad URL and a zero rate, the seconds constructor reports the URL but
    // fromSamples reports the rate, which it has to divide by before there is a duration. A zero
    // tempo is reported ahead of a zero duration.
    const std::vector<Row> rows{
        {"valid", [&] { PanelAudioClip(wav, "A", 48000, 1.0, stereo); }, std::nullopt},
        {"web", [&] { PanelAudioClip(web, "A", 48000, 1.0, stereo); }, Case::urlNotAFileURL},
        {"relative", [&] { PanelAudioClip(PanelURL::file("a.wav"), "A", 48000, 1.0, stereo); },
         Case::pathNotAbsolute},
        {"NUL path", [&] { PanelAudioClip(PanelURL::file(std::string("/a\0b", 4)), "A", 1, 1.0, stereo); },
         Case::pathNotRepresentableAsUTF8},
        {"empty name", [&] { PanelAudioClip(wav, "", 48000, 1.0, stereo); }, Case::emptyName},
        {"space name", [&] { PanelAudioClip(wav, " ", 48000, 1.0, stereo); }, std::nullopt},
        {"NUL name", [&] { PanelAudioClip(wav, std::string("a\0", 2), 48000, 1.0, stereo); },
         Case::nameNotRepresentableAsUTF8},
        {"zero rate, bad URL, seconds", [&] { PanelAudioClip(web, "A", 0, 1.0, stereo); },
         Case::urlNotAFileURL},
        {"zero rate, bad URL, samples", [&] { PanelAudioClip::fromSamples(web, "A", 0, 48000, stereo); },
         Case::invalidSampleRate},
        {"zero duration", [&] { PanelAudioClip(wav, "A", 48000, 0, stereo); }, Case::invalidDuration},
        {"negative duration", [&] { PanelAudioClip(wav, "A", 48000, -1, stereo); }, Case::invalidDuration},
        {"NaN duration", [&] { PanelAudioClip(wav, "A", 48000, std::nan(""), stereo); },
         Case::invalidDuration},
        {"infinite duration", [&] { PanelAudioClip(wav, "A", 48000, inf, stereo); }, Case::invalidDuration},
        {"none", [&] { PanelAudioClip(wav, "A", 48000, 1, PanelStemFormat::none); },
         Case::unsupportedStemFormat},
        {"unnamed", [&] { PanelAudioClip(wav, "A", 48000, 1, {0x10003}); }, Case::unsupportedStemFormat},
        {"zero tempo and duration",
         [&] { PanelTempoAudioClip(wav, "A", 48000, 0, 0, PanelDurationUnit::beats, stereo); },
         Case::invalidTempo},
        {"tempo, any",
         [&] {
             PanelTempoAudioClip(wav, "A", 48000, 120, 4, PanelDurationUnit::beats, PanelStemFormat::any);
         },
         Case::unsupportedStemFormat},
    };
    for (const auto& row : rows)
        EXPECT_EQ(refusal(row.make), row.expected) << row.name;
    // All five give the conversion error, including zero and negative counts, for which the
    // seconds constructor reports invalidDuration instead.
    for (double samples : {1.5, 0.0, -48000.0, std::nan(""), inf})
        EXPECT_EQ(refusal([&] { PanelAudioClip::fromSamples(wav, "A", 48000, samples, stereo); }),
                  Case::inexactSampleConversion)
            << samples;
    EXPECT_EQ(PanelAudioClip::fromSamples(wav, "A", 48000, 48000, stereo).duration(), 1.0);
    // 22050 samples at 44100 per second are 0.5 seconds, which a double holds exactly, so
    // comparing with EXPECT_EQ is sound. The unit is seconds whatever the tempo.
    const auto tempo = PanelTempoAudioClip::fromSamples(wav, "A", 44100, 96, 22050, stereo);
    EXPECT_EQ(tempo.duration(), 0.5);
    EXPECT_EQ(tempo.durationUnit(), PanelDurationUnit::seconds);
    EXPECT_STREQ(QuillonError(Case::fileMissing).what(), "there is no file at the clip path");
}

TEST(PanelAudioClip, DecodingChecksLikeCreation) {
    const PanelAudioClip clip(wav, "Dialog 1", 48000, 2.5, PanelStemFormat::fiveOne);
    const auto json = kadro::encode(clip);
    EXPECT_EQ(json.at("stemFormat"), 0x60006);
    EXPECT_EQ(kadro::decode<PanelAudioClip>(json), clip);
    const PanelTempoAudioClip tempo(wav, "Loop", 48000, 120, 8, PanelDurationUnit::beats,
                                    PanelStemFormat::stereo);
    EXPECT_EQ(kadro::encode(tempo).at("durationUnit"), "beats");
    EXPECT_EQ(kadro::decode<PanelTempoAudioClip>(kadro::encode(tempo)), tempo);

    struct Row {
        std::string name;
        std::function<void(kadro::Json&)> change;
        std::optional<Case> expected; // none: a decoding error
    };
    // A value of the right type that breaks a clip rule surfaces as the same QuillonError as on
    // creation, while a missing key or a wrong type is a DecodingError. The row with two faults
    // shows that decoding looks at the stem format before the rate.
    const std::vector<Row> rows{
        {"rate 0", [](auto& j) { j["sampleRate"] = 0; }, Case::invalidSampleRate},
        {"none", [](auto& j) { j["stemFormat"] = 0xff9c0000u; }, Case::unsupportedStemFormat},
        {"stem before rate",
         [](auto& j) {
             j["stemFormat"] = 0x10003;
             j["sampleRate"] = 0;
         },
         Case::unsupportedStemFormat},
        {"missing name", [](auto& j) { j.erase("name"); }, std::nullopt},
        {"rate as text", [](auto& j) { j["sampleRate"] = "48000"; }, std::nullopt},
    };
    for (const auto& row : rows) {
        // Each row changes its own copy, so faults don't pile up from row to row.
        auto changed = json;
        row.change(changed);
        if (row.expected)
            EXPECT_EQ(refusal([&] { kadro::decode<PanelAudioClip>(changed); }), row.expected) << row.name;
        else
            EXPECT_THROW(kadro::decode<PanelAudioClip>(changed), kadro::DecodingError) << row.name;
    }
    // A plain clip ignores a key it doesn't use, even one that belongs to the tempo clip.
    auto extra = json;
    extra["durationUnit"] = "beats";
    EXPECT_EQ(kadro::decode<PanelAudioClip>(extra), clip);
    auto badUnit = kadro::encode(tempo);
    badUnit["durationUnit"] = "bars";
    EXPECT_THROW(kadro::decode<PanelTempoAudioClip>(badUnit), kadro::DecodingError);
}

TEST(PanelAudioClip, DragNeedsAnExistingRegularFile) {
    kadro::testing::ScratchFolder folder;
    const auto file = folder / "a.wav";
    // Four bytes are enough to pass, so the drag check doesn't need complete audio data.
    kadro::testing::ScratchFolder::write(file, "RIFF");
    std::filesystem::create_symlink(file, folder / "link.wav");
    std::filesystem::create_directory(folder / "dir.wav");
    // The folder's paths have to be absolute, or the clip constructor would refuse them before the
    // file check is reached.
    auto clipAt = [](const std::filesystem::path& p) {
        return PanelDragClip(
            PanelAudioClip(PanelURL::file(p.string()), "A", 48000, 1, PanelStemFormat::mono));
    };
    EXPECT_EQ(clipAt(file).validatedForDrag(), clipAt(file));
    EXPECT_EQ(refusal([&] { clipAt(folder / "gone.wav").validatedForDrag(); }), Case::fileMissing);
    EXPECT_EQ(refusal([&] { clipAt(folder / "dir.wav").validatedForDrag(); }), Case::fileNotRegular);
    // The link points to a regular file that passes above, so this refusal shows that the link
    // itself is examined and not its target.
    EXPECT_EQ(refusal([&] { clipAt(folder / "link.wav").validatedForDrag(); }), Case::fileNotRegular);
}

TEST(PanelDragDescriptor, FlattensEitherClip) {
    const PanelDragClip plain = PanelAudioClip(wav, "Plain", 48000, 2, PanelStemFormat::stereo);
    const PanelDragClip beats = PanelTempoAudioClip(PanelURL::file("/m/../b.wav"), "Beats", 44100, 120, 8,
                                                    PanelDurationUnit::beats, PanelStemFormat::mono);
    // 4294967294 is the highest instance ID accepted; the next value still fits 32 bits but is
    // refused below.
    const PanelDragDescriptor a(plain, 7), b(beats, 4294967294u);
    EXPECT_EQ(a.kind, PanelDragKind::audio);
    EXPECT_EQ(a.durationUnitArgument(), 1u);
    // Zero stands for no tempo and can't be confused with a real one, as a tempo clip refuses
    // zero.
    EXPECT_EQ(a.tempo, 0);
    EXPECT_EQ(a.stemFormat, 0x10002u);
    EXPECT_EQ(b.kind, PanelDragKind::audioWithTempo);
    EXPECT_EQ(b.durationUnitArgument(), 2u);
    EXPECT_EQ(b.tempo, 120);
    // The path is passed on as given, with its ".." left unresolved.
    EXPECT_EQ(b.filePath, "/m/../b.wav");
    EXPECT_EQ(PanelDragDescriptor(plain, 7), a);
    EXPECT_NO_THROW(PanelDragDescriptor(plain, 0));
    EXPECT_EQ(refusal([&] { PanelDragDescriptor(plain, 4294967295u); }), Case::instanceIDNotRepresentable);
}
