/*
 * Checks how frames become bytes and how a reassembler rebuilds them from a stream cut at
 * arbitrary places. Frames are written with encoded and read with append, which returns the frames
 * completed by that call and keeps the unfinished rest for the next one. The same flag and size
 * rules apply on both sides and give equal errors. Once append has failed, the reassembler stays
 * failed, so the tests take a new one after an error.
 */
#include "NorviQuillonKit/QuillonWire/PanelFrame.h"
#include "NorviQuillonKit/QuillonWire/PanelFrameReassembler.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"
#include "NorviQuillonKit/tests/ThrownError.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// Builds the 16 header bytes by hand: length 4, opcode 1, flags 1, version 2, request ID 8, with
// integers little-endian. Nothing is checked, so tests can form headers that encoded would refuse.
Bytes header(std::uint32_t length, std::uint8_t opcode, std::uint8_t flags, std::uint16_t version,
             std::uint64_t id) {
    Bytes h;
    kadro::appendLE(h, length);
    h.push_back(opcode);
    h.push_back(flags);
    kadro::appendLE(h, version);
    kadro::appendLE(h, id);
    return h;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

template <class F> QuillonWireError frameError(F&& f) {
    return quillon::testing::thrownError<QuillonWireError>(std::forward<F>(f),
                                                           QuillonWireError::invalidErrorFlags());
}

} // namespace

TEST(PanelFrame, EncodesTheHeaderLittleEndian) {
    // Read in order: length 0, opcode 0x08, no flags, version 1 as 01 00, then the ID 7 spread
    // over eight bytes.
    EXPECT_EQ(PanelFrame(PanelOpcode::ping, 7).encoded(),
              (Bytes{0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x01, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                     0x00}));

    // Every byte of the ID differs, so a wrong byte order would show. The two flags combine to
    // 0x03.
    PanelFrame f(PanelOpcode(0x42), 0x0102030405060708ULL, Bytes{0xAA, 0xBB, 0xCC},
                 PanelFrameFlags::hasPayload | PanelFrameFlags::payloadPlist);
    EXPECT_EQ(f.encoded(), concat({header(3, 0x42, 0x03, 1, 0x0102030405060708ULL), {0xAA, 0xBB, 0xCC}}));
}

TEST(PanelFrame, ConvenienceConstructorSetsOnlyHasPayload) {
    // The short constructor sets the flag from whether the payload is empty, and leaves the plist
    // flag to the caller.
    EXPECT_EQ(PanelFrame(PanelOpcode::result, 1, Bytes{1}).flags, PanelFrameFlags::hasPayload);
    EXPECT_TRUE(PanelFrame(PanelOpcode::result, 1).flags.isEmpty());
}

TEST(PanelFrame, FlagRulesOnWritingAndReading) {
    struct Case {
        std::uint8_t flags;
        std::size_t length;
        QuillonWireError expected;
    };
    // Bits 0x01, 0x02 and 0x04 mean payload, plist and error. The payload bit has to agree with
    // the length, plist needs a payload, and error needs both others. Unknown bits are reported
    // first: 0x09 with length 0 also breaks the payload rule, yet the error names 0x08. For 0xFF
    // the unknown part is 0xF8.
    const Case cases[] = {
        {0x01, 0, QuillonWireError::invalidFlags(0x01, 0)},
        {0x00, 5, QuillonWireError::invalidFlags(0x00, 5)},
        {0x02, 0, QuillonWireError::invalidFlags(0x02, 0)},
        {0x05, 3, QuillonWireError::invalidErrorFlags()},
        {0x04, 0, QuillonWireError::invalidErrorFlags()},
        {0x09, 0, QuillonWireError::unknownFlagBits(0x08)},
        {0xFF, 3, QuillonWireError::unknownFlagBits(0xF8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.flags));
        // Construction accepts bad flags; the check comes in encoded. A constructor that threw
        // here would escape the helper and fail the test.
        PanelFrame f(PanelOpcode(0x10), 1, Bytes(c.length, 0x55), PanelFrameFlags{c.flags});
        EXPECT_EQ(frameError([&] { f.encoded(); }), c.expected);
        PanelFrameReassembler r;
        // Only a header is sent, even where it declares a payload, so the refusal can't wait for
        // payload bytes.
        EXPECT_EQ(
            frameError([&] { r.append(header(static_cast<std::uint32_t>(c.length), 0x10, c.flags, 1, 1)); }),
            c.expected);
    }
    for (std::uint8_t ok : {0x01, 0x03, 0x07})
        EXPECT_NO_THROW(PanelFrame(PanelOpcode(1), 1, Bytes{1}, PanelFrameFlags{ok}).encoded());
}

TEST(PanelFrame, PayloadLimitOnBothSides) {
    // A payload of exactly the limit, 33554432 bytes or 32 MiB, has to pass on both sides; one
    // byte more is refused.
    Bytes maximal(PanelWire::maxPayloadLength, 0x5A);
    PanelFrame big(PanelOpcode::result, 3, maximal);
    auto wire = big.encoded();
    PanelFrameReassembler r;
    auto frames = r.append(wire);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], big);

    Bytes over(PanelWire::maxPayloadLength + 1, 0);
    EXPECT_EQ(frameError([&] { PanelFrame(PanelOpcode::result, 3, over).encoded(); }),
              QuillonWireError::oversizedPayload(33554433));

    // Refused from the header alone, before any payload arrived.
    PanelFrameReassembler reader;
    EXPECT_EQ(frameError([&] { reader.append(header(33554433, 0x84, 0x01, 1, 3)); }),
              QuillonWireError::oversizedPayload(33554433));
    // The refused header still counts as buffered.
    EXPECT_EQ(reader.bufferedByteCount(), PanelFrame::headerLength);
}

TEST(PanelFrameReassembler, ByteByByteAndOneBlockGiveTheSameFrames) {
    std::vector<PanelFrame> sent{
        PanelFrame(PanelOpcode::ping, 7),
        PanelFrame(PanelOpcode::progress, 8, Bytes{1, 2, 3, 4}, PanelFrameFlags{0x03}),
        PanelFrame(PanelOpcode(0x20), 9, Bytes(300, 0x77)),
        PanelFrame(PanelOpcode::error, 8, Bytes{9}, PanelFrameFlags{0x07}),
    };
    Bytes stream;
    for (const auto& f : sent) {
        auto b = f.encoded();
        stream.insert(stream.end(), b.begin(), b.end());
    }

    PanelFrameReassembler whole;
    EXPECT_EQ(whole.append(stream), sent);

    PanelFrameReassembler single;
    std::vector<PanelFrame> got;
    std::vector<std::size_t> completedAt;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        // One byte per call puts a cut at every possible place, inside headers as well as
        // payloads.
        auto frames = single.append(std::span(&stream[i], 1));
        if (!frames.empty()) completedAt.push_back(i);
        got.insert(got.end(), frames.begin(), frames.end());
    }
    EXPECT_EQ(got, sent);
    // Each frame comes out exactly at its last byte.
    EXPECT_EQ(completedAt, (std::vector<std::size_t>{15, 35, 351, 368}));
    EXPECT_EQ(single.bufferedByteCount(), 0u);
}

TEST(PanelFrameReassembler, KeepsAPartialFrameForTheNextAppend) {
    auto a = PanelFrame(PanelOpcode::pong, 1).encoded();
    auto b = PanelFrame(PanelOpcode::result, 2, Bytes{7, 7}).encoded();
    auto c = PanelFrame(PanelOpcode::result, 3, Bytes{1, 2, 3, 4, 5}).encoded();
    // Ten bytes of the third frame end inside its header, so not even its length field may be
    // acted on until the rest of the header arrives.
    Bytes first = concat({a, b, Bytes(c.begin(), c.begin() + 10)});
    PanelFrameReassembler r;
    auto frames = r.append(first);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].payload, (Bytes{7, 7}));
    frames = r.append(Bytes(c.begin() + 10, c.end()));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].requestId, 3u);
    EXPECT_EQ(frames[0].payload, (Bytes{1, 2, 3, 4, 5}));
}

TEST(PanelFrameReassembler, VersionsAndOpcodeFilter) {
    PanelFrameReassembler r;
    EXPECT_EQ(r.append(header(0, 0x08, 0, 0, 1)).size(), 1u); // version 0 passes
    PanelFrameReassembler v2;
    EXPECT_EQ(frameError([&] { v2.append(header(0, 0x08, 0, 2, 1)); }),
              QuillonWireError::unsupportedVersion(2));

    // The filter returns true for opcodes to accept. Without one, opcodes outside the kit's
    // reserved set pass, as 0x20 does in the byte-by-byte test.
    PanelFrameReassembler filtered([](PanelOpcode op) { return op != PanelOpcode(0x33); });
    EXPECT_EQ(filtered.append(header(0, 0x32, 0, 1, 1)).size(), 1u);
    EXPECT_EQ(frameError([&] { filtered.append(header(0, 0x33, 0, 1, 1)); }),
              QuillonWireError::unknownOpcode(0x33));
}

TEST(PanelFrameReassembler, FailureDropsTheCallsFramesAndSticks) {
    PanelFrameReassembler r;
    // The pong is complete and valid, but append throws on the header behind it and so never
    // returns the pong.
    Bytes input = concat({PanelFrame(PanelOpcode::pong, 1).encoded(), header(0, 0x08, 0, 9, 2)});
    EXPECT_EQ(frameError([&] { r.append(input); }), QuillonWireError::unsupportedVersion(9));
    // Whatever follows, the reader stays failed with the same error.
    EXPECT_EQ(frameError([&] { r.append(PanelFrame(PanelOpcode::pong, 3).encoded()); }),
              QuillonWireError::unsupportedVersion(9));
    // Even an empty append throws, so a failed reassembler can't look like one that is merely
    // waiting for data.
    EXPECT_EQ(frameError([&] { r.append(Bytes{}); }), QuillonWireError::unsupportedVersion(9));
}

TEST(PanelFrameReassembler, FramesAreIndependentCopies) {
    PanelFrameReassembler r;
    auto frames = r.append(PanelFrame(PanelOpcode::result, 1, Bytes{1, 2}).encoded());
    // The second append may reuse the reassembler's own storage but must not alter a payload
    // already handed out.
    r.append(PanelFrame(PanelOpcode::result, 2, Bytes{3, 4}).encoded());
    EXPECT_EQ(frames[0].payload, (Bytes{1, 2}));
}

// What a large frame's payload holds as its bytes arrive in socket-sized reads: little for a declared
// length alone, the whole length once past the growth limit (never a doubling beyond it), and a
// completed payload handed out with no spare room.
TEST(PanelFrameReassembler, ALargePayloadHoldsWhatItsBytesNeed) {
    constexpr std::size_t length = 8 << 20, read = 64 * 1024;
    const Bytes wire = PanelFrame(PanelOpcode::result, 5, Bytes(length, 0x3C)).encoded();
    struct Case {
        // Counts payload bytes only; the header comes on top.
        std::size_t received;
        std::size_t leastHeld;
        std::size_t mostHeld;
    };
    constexpr std::size_t growthLimit = PanelFrameReassembler::wholeLengthReservedAfter;
    // With 64 KiB received, at most 128 KiB may be held, although the header declares 8 MiB. At
    // the growth limit exactly that much is held, and one read later the full 8 MiB. The last row,
    // at 3 MiB, relies on the limit being lower than that.
    for (const Case c : {Case{read, read, 2 * read}, Case{growthLimit, growthLimit, growthLimit},
                         Case{growthLimit + read, length, length}, Case{3 << 20, length, length}}) {
        SCOPED_TRACE(c.received);
        PanelFrameReassembler r;
        // The final step is cut short to hit the wanted amount exactly: for 65536 payload bytes
        // the total is 65552, read as 65536 and then 16.
        for (std::size_t at = 0; at < PanelFrame::headerLength + c.received; at += read)
            EXPECT_TRUE(r.append(std::span(wire).subspan(
                                     at, std::min(read, PanelFrame::headerLength + c.received - at)))
                            .empty());
        EXPECT_EQ(r.bufferedByteCount(), PanelFrame::headerLength + c.received);
        // discard returns the room held, not the bytes received, so the byte count has to be read
        // before it.
        const std::size_t held = r.discard();
        EXPECT_GE(held, c.leastHeld);
        EXPECT_LE(held, c.mostHeld);
    }
    PanelFrameReassembler whole;
    std::vector<PanelFrame> frames;
    // The frame is moved out, because a copied payload would get a new allocation and its capacity
    // would say nothing about the reassembler.
    for (std::size_t at = 0; at < wire.size(); at += read)
        for (auto& frame : whole.append(std::span(wire).subspan(at, std::min(read, wire.size() - at))))
            frames.push_back(std::move(frame));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload, Bytes(length, 0x3C));
    EXPECT_EQ(frames[0].payload.capacity(), length);
}

TEST(PanelOpcode, DescriptionDirectionAndReservedSet) {
    EXPECT_EQ(PanelOpcode(0x85).description(), "0x85");
    // The hexadecimal digits are uppercase and not padded, so 0x05 becomes 0x5.
    EXPECT_EQ(PanelOpcode(0x05).description(), "0x5");
    EXPECT_EQ(PanelOpcode(0xAB).description(), "0xAB");
    // The top bit marks the direction: 0x80 is the lowest opcode from the daemon and 0x7F the
    // highest of the others.
    EXPECT_TRUE(PanelOpcode(0x80).isFromDaemon());
    EXPECT_FALSE(PanelOpcode(0x7F).isFromDaemon());
    // A set makes the comparison independent of the order in which the opcodes are listed.
    std::set<std::uint8_t> reserved;
    for (auto op : PanelOpcode::reservedByKit())
        reserved.insert(op.rawValue);
    EXPECT_EQ(reserved,
              (std::set<std::uint8_t>{0x01, 0x02, 0x05, 0x06, 0x08, 0x81, 0x82, 0x83, 0x84, 0x85, 0x88}));
}

TEST(PanelFrameFlags, SetOperations) {
    using F = PanelFrameFlags;
    F a{F::hasPayload, F::payloadPlist};
    EXPECT_EQ(a.rawValue, 0x03);
    EXPECT_TRUE(F::hasPayload.isSubset(a));
    EXPECT_TRUE(a.isSuperset(F::payloadPlist));
    EXPECT_TRUE(a.isDisjoint(F::isError));
    // 0x03 and 0x06 share only 0x02, which drops out and leaves 0x05. This and subtracting return
    // new values, so a is still 0x03 afterwards.
    EXPECT_EQ(a.symmetricDifference(F{0x06}).rawValue, 0x05);
    EXPECT_EQ(a.subtracting(F::hasPayload), F::payloadPlist);
    a.insert(F::isError);
    a.remove(F::hasPayload);
    // insert and remove change a in place: 0x03 becomes 0x07, then 0x06 without the payload bit.
    EXPECT_EQ(a.rawValue, 0x06);
}
