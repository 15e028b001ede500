/*
 * Checks the 44-byte WAV header field by field at its fixed offsets, then the arguments for which
 * no header is made. Nothing is written to disk.
 */
#include "Morvane/Extraction/WAVWriter.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <gtest/gtest.h>

using morvane::WAVWriter;

namespace {

std::uint32_t u32At(const std::array<std::uint8_t, 44>& h, int at) { return kadro::loadLE<std::uint32_t>(h.data() + at); }
// Widened to 32 bits so that both readers compare with unsigned values alike.
std::uint32_t u16At(const std::array<std::uint8_t, 44>& h, int at) { return kadro::loadLE<std::uint16_t>(h.data() + at); }

struct HeaderCase {
    std::uint32_t dataSize, rate;
    std::uint16_t bits, channels;
    std::uint32_t riffSize, byteRate, blockAlign;
};

} // namespace

TEST(WAVWriter, FieldsFollowTheArguments) {
    // The RIFF size is the data size plus 36. The byte rate is rate * channels * bits / 8, so the
    // last row gives 8000 * 12 / 8 = 12000 and a block of 12 / 8 = 1.
    const HeaderCase cases[] = {
        {0, 48000, 24, 1, 36, 144000, 3},
        {4, 48000, 16, 2, 40, 192000, 4},
        {9, 48000, 24, 1, 45, 144000, 3},                  // odd size: no pad counted
        {0xFFFFFFDBu, 48000, 24, 1, 0xFFFFFFFFu, 144000, 3}, // the largest RIFF size
        {0, 8000, 12, 1, 36, 12000, 1},                    // remainders dropped
    };
    for (const auto& c : cases) {
        const auto h = WAVWriter::header(c.dataSize, c.rate, c.bits, c.channels);
        EXPECT_EQ(std::string(h.begin(), h.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(h.begin() + 8, h.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(std::string(h.begin() + 36, h.begin() + 40), "data");
        EXPECT_EQ(u32At(h, 4), c.riffSize);
        EXPECT_EQ(u32At(h, 16), 16u);
        EXPECT_EQ(u16At(h, 20), 1u);
        EXPECT_EQ(u16At(h, 22), c.channels);
        EXPECT_EQ(u32At(h, 24), c.rate);
        EXPECT_EQ(u32At(h, 28), c.byteRate);
        EXPECT_EQ(u16At(h, 32), c.blockAlign);
        EXPECT_EQ(u16At(h, 34), c.bits);
        EXPECT_EQ(u32At(h, 40), c.dataSize);
    }
}

TEST(WAVWriter, RefusesSizesTheHeaderCannotHold) {
    // 0xFFFFFFDC + 36 is 2^32, one more than the field holds.
    EXPECT_THROW(WAVWriter::header(0xFFFFFFDCu, 48000, 24, 1), std::invalid_argument);
    // Eight bytes a frame at this rate overflow the 32-bit byte rate.
    EXPECT_THROW(WAVWriter::header(0, 0xFFFFFFFFu, 32, 2), std::invalid_argument);
    // Bits times channels is 131070, too large for 16 bits, though an eighth of it, 16383, would
    // fit.
    EXPECT_THROW(WAVWriter::header(0, 48000, 0xFFFF, 2), std::invalid_argument);
}
