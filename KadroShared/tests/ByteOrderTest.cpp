/*
 * Checks fixed-width and variable-width loads, stores and appends in both byte orders against
 * literal byte patterns. One sample array feeds the loads and is rebuilt by the little-endian
 * store, so the two directions confirm each other.
 */
#include "KadroShared/Core/Utils/ByteOrder.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

TEST(ByteOrder, LoadsAndStoresInBothOrders) {
    // The last byte has its top bit set, so sign extension or a signed shift would show up in the
    // wide loads.
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};
    EXPECT_EQ(loadU16LE(bytes), 0x0201u);
    EXPECT_EQ(loadU16BE(bytes), 0x0102u);
    EXPECT_EQ(loadU32LE(bytes), 0x04030201u);
    EXPECT_EQ(loadU32BE(bytes), 0x01020304u);
    EXPECT_EQ(loadU64LE(bytes), 0x8807060504030201u);
    EXPECT_EQ(loadU64BE(bytes), 0x0102030405060788u);
    // The flag selects big-endian when true; both calls start at 0x05.
    EXPECT_EQ(loadU32(bytes + 4, true), 0x05060788u);
    EXPECT_EQ(loadU32(bytes + 4, false), 0x88070605u);
    EXPECT_EQ(loadUIntBE(bytes, 3), 0x010203u);
    // A width of zero reads nothing and yields 0.
    EXPECT_EQ(loadUIntBE(bytes, 0), 0u);
    EXPECT_EQ(loadUIntLE(bytes, 3), 0x030201u);
    EXPECT_EQ(loadUIntLE(bytes + 5, 3), 0x880706u);
    EXPECT_EQ(loadUIntLE(bytes, 0), 0u);

    std::uint8_t out[8] = {};
    storeLE<std::uint64_t>(out, 0x8807060504030201u);
    EXPECT_EQ(Bytes(out, out + 8), Bytes(bytes, bytes + 8));
    storeBE<std::uint32_t>(out, 0xA1B2C3D4u);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0xA1, 0xB2, 0xC3, 0xD4}));

    Bytes appended{0xFF};
    appendLE<std::uint16_t>(appended, 0x1234);
    appendLE<std::uint32_t>(appended, 0xDEADBEEF);
    EXPECT_EQ(appended, (Bytes{0xFF, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE}));
    appendBE<std::uint16_t>(appended, 0x1234);
    EXPECT_EQ(appended, (Bytes{0xFF, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0x12, 0x34}));

    // Widths below eight keep the low-order bytes: 3 of 0x8807060504030201 gives 01 02 03
    // little-endian and 03 02 01 big-endian, while width 0 appends nothing.
    Bytes widths;
    appendUIntLE(widths, 0x8807060504030201u, 3);
    appendUIntBE(widths, 0x8807060504030201u, 3);
    appendUIntLE(widths, 0xFF, 0);
    appendUIntBE(widths, 0x8807060504030201u, 8);
    EXPECT_EQ(widths, (Bytes{0x01, 0x02, 0x03, 0x03, 0x02, 0x01, 0x88, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}));
    // Offset 6 skips the two three-byte values, so the eight-byte one is read back whole.
    EXPECT_EQ(loadUIntBE(widths.data() + 6, 8), 0x8807060504030201u);
}

} // namespace
} // namespace kadro
