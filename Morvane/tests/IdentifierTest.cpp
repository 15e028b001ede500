/*
 * Pins down the 16-byte identifier value and the parse error type by fixed examples. Bytes or text
 * go in, and the two 64-bit halves, the stored bytes or the message text are compared with known
 * values. The text cases lean on the byte cases, because bytesLE() is what shows where fromHex()
 * puts each pair of digits. The tests share no state and can run in any order.
 */
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include "Morvane/ObjectModel/AUID.h"
#include <gtest/gtest.h>
#include <unordered_set>
#include <vector>

using namespace morvane;

namespace {
// The span views the by-value parameter, whose storage lasts until the constructor has run.
AUID fromBytes(std::vector<std::uint8_t> bytes) { return AUID(std::span<const std::uint8_t>(bytes)); }
} // namespace

TEST(IdentifierTest, storedBytesFillTheHalvesLittleEndian) {
    EXPECT_EQ(fromBytes({}), AUID());
    // Short input fills from the low end: bytes 1 to 8 make lo with byte 1 lowest, then 9 and 10
    // make hi = 0x0A09, and the six bytes not given count as 0.
    const auto ten = fromBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(ten.lo, 0x0807060504030201ULL);
    EXPECT_EQ(ten.hi, 0x0A09ULL);
    EXPECT_EQ(fromBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
              AUID(0x0807060504030201ULL, 0x100F0E0D0C0B0A09ULL));
    // Bytes after the sixteenth have no effect, so 20 bytes give the same value as 16 would.
    std::vector<std::uint8_t> long20(20, 0xAB);
    EXPECT_EQ(fromBytes(long20), AUID(0xABABABABABABABABULL, 0xABABABABABABABABULL));
    // The stored form has its full 16 bytes even for a short input, with zeros at the end, so
    // reading it back must give an equal value.
    const auto stored = ten.bytesLE();
    EXPECT_EQ(AUID(std::span<const std::uint8_t>(stored)), ten);
}

TEST(IdentifierTest, textFormReordersTheGUIDFields) {
    const auto id = AUID::fromHex("0d010101-0101-3500-060e-2b3402060101");
    ASSERT_TRUE(id);
    // The first three groups are numbers stored low byte first: 0d010101 becomes 01 01 01 0d and
    // 3500 becomes 00 35. The last two groups keep their written order.
    const std::array<std::uint8_t, 16> stored{0x01, 0x01, 0x01, 0x0d, 0x01, 0x01, 0x00, 0x35,
                                              0x06, 0x0e, 0x2b, 0x34, 0x02, 0x06, 0x01, 0x01};
    EXPECT_EQ(id->bytesLE(), stored);
    EXPECT_EQ(*id, AAFWellKnownIDs::compositionMob);
}

TEST(IdentifierTest, textFormAcceptsHyphensAnywhereAndExactly32Digits) {
    EXPECT_FALSE(AUID::fromHex("0d010101010135000 60e2b3402060101")); // a space counts: 33 characters
    // The two literals join into 32 digits with no space between them.
    EXPECT_EQ(AUID::fromHex("0d010101010135000" "60e2b3402060101"), AAFWellKnownIDs::compositionMob);
    EXPECT_EQ(AUID::fromHex("0d01-0101-0101-3500-060e-2b34-0206-0101"), AAFWellKnownIDs::compositionMob);
    EXPECT_EQ(AUID::fromHex("0D010101-0101-3500-060E-2B3402060101"), AAFWellKnownIDs::compositionMob);
    EXPECT_FALSE(AUID::fromHex("0d010101-0101-3500-060e-2b340206010"));   // 31
    EXPECT_FALSE(AUID::fromHex("0d010101-0101-3500-060e-2b34020601011")); // 33
    EXPECT_FALSE(AUID::fromHex(""));
    // A pair that is not hexadecimal reads as 0; a plus sign leads a one-digit pair.
    const auto odd = AUID::fromHex("zz+f0000000000000000000000000000");
    ASSERT_TRUE(odd);
    // The first text pair is the high byte of a four-byte field, so it lands at index 3 and the
    // second pair, "+f", at index 2 as 15.
    EXPECT_EQ(odd->bytesLE()[3], 0x00);
    EXPECT_EQ(odd->bytesLE()[2], 0x0F);
    // A non-ASCII character counts once and spoils only its pair.
    const auto accented = AUID::fromHex("\xC3\xA9" "f000000000000000000000000000000");
    // The text is 33 bytes but 32 characters. The literal is split because a hex escape takes in
    // the hex digits that follow it, and the f would become part of it.
    ASSERT_TRUE(accented);
    EXPECT_EQ(accented->bytesLE()[3], 0x00);
}

TEST(IdentifierTest, soundDataDefinitions) {
    using namespace AAFWellKnownIDs;
    for (const auto& id : {dataDefSound, dataDefLegacySound, dataDefLegacySoundAlt}) EXPECT_TRUE(isSound(id));
    for (const auto& id : {dataDefPicture, dataDefTimecode, dataDefLegacyPicture, AUID()}) EXPECT_FALSE(isSound(id));
}

TEST(IdentifierTest, hashSeparatesHalves) {
    // The repeat merges with its equal and the swapped halves stay apart, which leaves two. For
    // the merge, equal values must also hash alike.
    const std::unordered_set<AUID> ids{AUID(1, 2), AUID(2, 1), AUID(1, 2)};
    EXPECT_EQ(ids.size(), 2u);
}

TEST(IdentifierTest, parseErrorTexts) {
    struct Case {
        morvane::AAFParseError error;
        const char* technical;
    };
    const Case cases[] = {
        {morvane::AAFParseError::missingStream("properties"),
         "AafParseError: missing required stream 'properties'"},
        {morvane::AAFParseError::unsupported("Big-endian files."),
         "AafParseError: unsupported \u2014 Big-endian files."},
        {morvane::AAFParseError::notCFB(), "AafParseError: not a Compound File Binary container"},
        {morvane::AAFParseError::truncated(), "AafParseError: unexpected end of file"},
        {morvane::AAFParseError::badHeader(), "AafParseError: invalid CFB header"},
        {morvane::AAFParseError::corruptDirectory(), "AafParseError: unexpected end of directory stream"},
    };
    const std::string damaged =
        "It may be corrupted or truncated. Try re-exporting it from your editor, then drop it in again.";
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.technicalDetail(), c.technical);
        EXPECT_STREQ(c.error.what(), c.technical);
        // An unsupported error builds its user message from its own payload, so it is compared
        // separately after the loop.
        if (c.error.kind() != morvane::AAFParseError::Case::unsupported) {
            EXPECT_EQ(c.error.userMessage(), damaged);
        }
    }
    EXPECT_EQ(morvane::AAFParseError::unsupported("Big-endian files.").userMessage(),
              "Big-endian files. Try exporting a standard AAF from your editor instead.");
}

TEST(IdentifierTest, parseErrorsCompareCaseAndPayload) {
    EXPECT_EQ(morvane::AAFParseError::missingStream("a"), morvane::AAFParseError::missingStream("a"));
    EXPECT_FALSE(morvane::AAFParseError::missingStream("a") == morvane::AAFParseError::missingStream("b"));
    EXPECT_FALSE(morvane::AAFParseError::truncated() == morvane::AAFParseError::badHeader());
    // With the same payload on both sides, the kind alone must tell the two errors apart.
    EXPECT_FALSE(morvane::AAFParseError::missingStream("") == morvane::AAFParseError::unsupported(""));
}
