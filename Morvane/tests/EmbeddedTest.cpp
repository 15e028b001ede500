/*
 * Builds small WAVE and AIFF heads byte by byte and checks which sample rate and bit depth
 * EmbeddedAudioFormat reads from them, or that it reads nothing when a head is cut short,
 * malformed or of another form. The two builders append fields in file order, so the offsets that
 * the tests patch and cut at follow from the chunk sizes written there; a change of layout in a
 * builder moves those offsets too. The later tests cover how many bytes of a file are needed
 * before a head can be parsed, and the number readers on their own.
 */
#include "Morvane/Domain/EmbeddedAudioFormat.h"
#include "Morvane/CFB/Bytes.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {

void append(Bytes& out, std::initializer_list<std::uint8_t> bytes) { out.insert(out.end(), bytes); }
// Copies exactly four characters without the terminator, so fourCC must hold at least four.
void tag(Bytes& out, const char* fourCC) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(fourCC[i]));
}

// A WAVE head, optionally with a chunk of `junkSize` bytes (padded to even) before "fmt ".
Bytes wave(std::uint32_t rate, std::uint16_t bits, std::optional<std::uint32_t> junkSize = std::nullopt) {
    Bytes out;
    tag(out, "RIFF");
    kadro::appendUIntLE(out, 0, 4);
    tag(out, "WAVE");
    if (junkSize) {
        tag(out, "JUNK");
        kadro::appendUIntLE(out, *junkSize, 4);
        // The size field keeps the unpadded number while the data is padded: 27 is written as the
        // size, but 28 bytes follow. The filler is non-zero, so it can't pass for empty fields.
        out.resize(out.size() + *junkSize + *junkSize % 2, 0x6A);
    }
    tag(out, "fmt ");
    kadro::appendUIntLE(out, 16, 4);
    kadro::appendUIntLE(out, 1, 2);
    kadro::appendUIntLE(out, 2, 2);
    kadro::appendUIntLE(out, rate, 4);
    // Two channels of bits / 8 bytes make bits / 4 bytes per frame: at 24 bits that is 6 bytes,
    // and 288000 bytes per second at 48000.
    kadro::appendUIntLE(out, rate * bits / 4, 4);
    kadro::appendUIntLE(out, bits / 4, 2);
    kadro::appendUIntLE(out, bits, 2);
    // This header ends the plain head at 12 + 8 + 16 + 8 = 44 bytes, the length the 43-byte case
    // falls just below.
    tag(out, "data");
    kadro::appendUIntLE(out, 0, 4);
    return out;
}

// An AIFF or AIFF-C head whose COMM chunk carries the 10 rate bytes given.
Bytes aiff(const char* form, std::uint16_t bits, std::initializer_list<std::uint8_t> rate80) {
    Bytes out;
    tag(out, "FORM");
    kadro::appendUIntBE(out, 0, 4);
    tag(out, form);
    tag(out, "FVER");
    kadro::appendUIntBE(out, 5, 4);
    out.resize(out.size() + 6, 0); // odd chunk, padded
    // FVER takes 8 + 6 = 14 bytes, so the COMM header starts at offset 26 and its data at 34.
    tag(out, "COMM");
    kadro::appendUIntBE(out, 18, 4);
    kadro::appendUIntBE(out, 2, 2);
    kadro::appendUIntBE(out, 1000, 4);
    kadro::appendUIntBE(out, bits, 2);
    append(out, rate80);
    return out;
}

} // namespace

TEST(EmbeddedTest, waveHeads) {
    EXPECT_EQ(EmbeddedAudioFormat::parseWAVE(wave(48000, 24)), (EmbeddedAudioFormat{48000, 24}));
    EXPECT_EQ(EmbeddedAudioFormat::parseWAVE(wave(44100, 16, 27)), (EmbeddedAudioFormat{44100, 16}))
        << "found after an odd-sized chunk and its pad byte";
    EXPECT_FALSE(EmbeddedAudioFormat::parseWAVE(wave(0, 16)));
    EXPECT_FALSE(EmbeddedAudioFormat::parseWAVE(wave(48000, 0)));

    Bytes cut = wave(48000, 24, 100);
    cut.resize(12 + 8 + 100 + 8 + 15); // "fmt " data 1 byte short
    EXPECT_FALSE(EmbeddedAudioFormat::parseWAVE(cut));
    Bytes short43 = wave(48000, 24);
    short43.resize(43);
    EXPECT_FALSE(EmbeddedAudioFormat::parseWAVE(short43));

    Bytes huge = wave(48000, 24);
    // Offsets 16 to 19 hold the size of the first chunk after the 12-byte form header: "fmt "
    // here, "JUNK" in the next case.
    huge[16] = huge[17] = huge[18] = huge[19] = 0xFF; // a "fmt " header whose size is ignored
    EXPECT_EQ(EmbeddedAudioFormat::parseWAVE(huge), (EmbeddedAudioFormat{48000, 24}));
    Bytes junkHuge = wave(48000, 24, 2);
    junkHuge[16] = junkHuge[17] = junkHuge[18] = junkHuge[19] = 0xFF; // a chunk that runs past the head
    EXPECT_FALSE(EmbeddedAudioFormat::parseWAVE(junkHuge));
    // This head is 52 bytes long, so it is its tags and not its length that rule it out.
    EXPECT_FALSE(EmbeddedAudioFormat::parseWAVE(aiff("AIFF", 16, {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0})));
}

TEST(EmbeddedTest, aiffHeads) {
    // Exponent 0x400E less the bias 16383 is 15, which makes the top 16 mantissa bits the whole
    // number: 0xAC44 = 44100.
    const std::initializer_list<std::uint8_t> rate44100{0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(EmbeddedAudioFormat::parseAIFF(aiff("AIFF", 16, rate44100)), (EmbeddedAudioFormat{44100, 16}));
    EXPECT_EQ(EmbeddedAudioFormat::parseAIFF(aiff("AIFC", 24, rate44100)), (EmbeddedAudioFormat{44100, 24}));
    // 48000.5 and 44099.5 round half away from zero.
    EXPECT_EQ(EmbeddedAudioFormat::parseAIFF(aiff("AIFF", 16, {0x40, 0x0E, 0xBB, 0x80, 0x80, 0, 0, 0, 0, 0})),
              (EmbeddedAudioFormat{48001, 16}));
    // The byte after 0xAC43 (44099) holds the first fraction bits, so 0x80 adds one half.
    EXPECT_EQ(EmbeddedAudioFormat::parseAIFF(aiff("AIFF", 16, {0x40, 0x0E, 0xAC, 0x43, 0x80, 0, 0, 0, 0, 0})),
              (EmbeddedAudioFormat{44100, 16}));
    struct Bad {
        const char* why;
        Bytes head;
    };
    // Each head breaks one thing. Exponent 0x407F, for example, gives 2 to the power 128, which no
    // 64-bit integer can hold.
    const Bad bad[] = {
        {"zero rate", aiff("AIFF", 16, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"negative rate", aiff("AIFF", 16, {0xC0, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0})},
        {"infinite rate", aiff("AIFF", 16, {0x7F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0})},
        {"not a number", aiff("AIFF", 16, {0x7F, 0xFF, 0xC0, 0, 0, 0, 0, 0, 0, 1})},
        {"beyond 64 bits", aiff("AIFF", 16, {0x40, 0x7F, 0x80, 0, 0, 0, 0, 0, 0, 0})},
        {"zero depth", aiff("AIFF", 0, {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0})},
        {"other form", aiff("WAVE", 16, {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0})},
        {"too short", Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 0, 'A', 'I', 'F', 'F'}},
    };
    for (const auto& b : bad) EXPECT_FALSE(EmbeddedAudioFormat::parseAIFF(b.head)) << b.why;
    Bytes cut = aiff("AIFF", 16, rate44100);
    cut.pop_back();
    EXPECT_FALSE(EmbeddedAudioFormat::parseAIFF(cut)) << "COMM data one byte short";
}

TEST(EmbeddedTest, headLengthPastLargeChunks) {
    const Bytes full = wave(48000, 24, 3000);
    const Bytes head(full.begin(), full.begin() + 1024);
    EXPECT_FALSE(EmbeddedAudioFormat::parseWAVE(head));
    // The answer is a total counted from the start of the file, not the bytes still lacking. The
    // JUNK header alone is enough to work it out, though the chunk's data runs past the 1024
    // bytes.
    EXPECT_EQ(EmbeddedAudioFormat::headBytesNeeded(head), 12 + 8 + 3000 + 8) << "up to the next chunk header";
    const Bytes header(full.begin(), full.begin() + 12 + 8 + 3000 + 8);
    EXPECT_EQ(EmbeddedAudioFormat::headBytesNeeded(header), 12 + 8 + 3000 + 8 + 16) << "then the fmt body";
    EXPECT_EQ(EmbeddedAudioFormat::parseWAVE(full), (EmbeddedAudioFormat{48000, 24}));
    EXPECT_EQ(EmbeddedAudioFormat::headBytesNeeded(full), std::nullopt);
    // An empty answer means that reading more won't help, not that the head parsed.
    EXPECT_EQ(EmbeddedAudioFormat::headBytesNeeded(Bytes(2000, 0)), std::nullopt) << "neither WAVE nor AIFF";
    Bytes aiffHead = aiff("AIFF", 16, {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0});
    // Cuts inside the COMM header, which spans offsets 26 to 33.
    aiffHead.resize(30);
    EXPECT_EQ(EmbeddedAudioFormat::headBytesNeeded(aiffHead), 12 + 14 + 8) << "the COMM header";
    aiffHead.resize(12 + 14 + 8);
    EXPECT_EQ(EmbeddedAudioFormat::headBytesNeeded(aiffHead), 12 + 14 + 8 + 18) << "then its body";
}

TEST(EmbeddedTest, numberReaders) {
    const Bytes bytes{0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(EmbeddedAudioFormat::extended80(bytes, 0), 44100.0);
    // Ten bytes from offset 1 would end one past the buffer. The reader gives 0 then, the same as
    // for a true zero.
    EXPECT_EQ(EmbeddedAudioFormat::extended80(bytes, 1), 0.0);
    EXPECT_EQ(EmbeddedAudioFormat::extended80(Bytes(10, 0), 0), 0.0);
    EXPECT_EQ(EmbeddedAudioFormat::le32(Bytes{1, 2, 3, 4, 5}, 1), 0x05040302u);
    EXPECT_EQ(EmbeddedAudioFormat::le32(Bytes{1, 2, 3}, 0), 0u);
    // An offset beyond the end is a case of its own: 3 - 9 in unsigned arithmetic would wrap to a
    // huge remaining length.
    EXPECT_EQ(EmbeddedAudioFormat::le32(Bytes{1, 2, 3}, 9), 0u);
}
