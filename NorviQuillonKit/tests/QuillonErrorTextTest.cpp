/*
 * Pins the texts and the equality of the four error types, one for each layer: wire, identity,
 * daemon and task. Errors are made by named factories, and what() or message() turns the case and
 * its values into text. The first test compares those texts as a table, and the second covers what
 * the texts can't show: equality and the groupings isCoding, isFraming and isTransport.
 */
#include "NorviQuillonKit/Quillon/QuillonError.h"
#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"
#include "NorviQuillonKit/QuillonIdentity/QuillonIdentityError.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quillon {
namespace {

// Log lines and the panel's messages carry these texts: each case shows its values as it always has.
TEST(QuillonErrorText, EveryLayerWritesItsCasesWithTheirValues) {
    using W = QuillonWireError;
    using I = QuillonIdentityError;
    using D = QuillonDaemonError;
    using Q = QuillonError;
    // Each pair holds the produced text, then the expected one. Some texts leave values out:
    // payloadTooLarge and incompatibleProtocol print none, remote gives the code but not the
    // message, and refused gives the message but not the code. Hex style differs too: 0x7F is
    // upper case in unknownOpcode, while unsupportedBase writes 0x1f. An error inside another is
    // printed in full, as in invalidPaths(pathOutsideRoot(/x)). transposeCountMismatch takes the
    // file count first but prints it last, so (2, 3) reads "3 semitone values for 2 files".
    const std::vector<std::pair<std::string, std::string>> cases{
        {W::payloadTooLarge(70000).what(), "payloadTooLarge"},
        {W::oversizedPayload(70000).what(), "oversizedPayload(70000)"},
        {W::unknownOpcode(0x7F).what(), "unknownOpcode(0x7F)"},
        {W::invalidFlags(0x3, 5).what(), "invalidFlags(flags: 0x3, payloadLength: 5)"},
        {W::unsupportedVersion(2).what(), "unsupportedVersion(2)"},
        {W::incompatibleProtocol(1, 2).what(), "incompatibleProtocol"},
        {W::unsafeComponent("containerName", "..").what(),
         "unsafeComponent(field: \"containerName\", value: \"..\")"},
        {W::pathOutsideRoot("/x").what(), "pathOutsideRoot(/x)"},
        {W::credentialsUnavailable(9).what(), "credentialsUnavailable(errno 9)"},
        {W::differentUser(1001).what(), "differentUser(peer user 1001)"},
        {W::timedOut(7).what(), "timedOut(request 7)"},
        {W::unexpectedResponse(7, 0x84).what(), "unexpectedResponse(request 7, opcode 0x84)"},
        {W::remote(7, PanelErrorFrame("busy", "later")).what(), "remote(request 7, code busy)"},
        {W::disconnected().what(), "disconnected(request 0)"},
        {I::empty("displayName").message(), "Field 'displayName' must not be empty."},
        {I::derivedValueTooLong("a", "b", 32).what(),
         "derivedValueTooLong(field: \"a\", value: \"b\", byteLimit: 32)"},
        {I::invalidFileName("productName", "a/b").message(),
         "Field 'productName' must be a single path component, got 'a/b'."},
        {D::invalidPaths(W::pathOutsideRoot("/x")).what(), "invalidPaths(pathOutsideRoot(/x))"},
        {D::peerRejected({12, 34, 0}).what(), "peerRejected(pid 12, uid 34)"},
        {D::system(D::Case::readFailed, 5).what(), "readFailed(5)"},
        {D::plain(D::Case::lockUnavailable).what(), "lockUnavailable"},
        {D::refused("busy", "Another Kadro job is running.").what(), "Another Kadro job is running."},
        {D::reservedOpcode(PanelOpcode{0x05}).what(), "reservedOpcode(0x5)"},
        {D::noCommands().what(), "noCommands"},
        {Q::readFailed(32).what(), "readFailed(errno 32)"},
        {Q::connectionClosed().what(), "connectionClosed"},
        {Q::spawnFailed(2).what(), "the helper could not be started (errno 2)"},
        {Q::unsupportedBase(0x1F).what(), "unsupported host edit mode base 0x1f"},
        {Q::missingField("track_ids").what(), "the task did not supply track_ids"},
        {Q::trackCountOutOfRange(0).what(), "the task named 0 target tracks"},
        {Q::transposeCountMismatch(2, 3).what(), "3 semitone values for 2 files"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run shows all the texts that changed.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
}

// Two errors are equal when both the case and its values match: timedOut(1) differs from
// timedOut(2) by value and from cancelled(1) by case.
TEST(QuillonErrorText, EqualityComparesCaseAndValues) {
    EXPECT_EQ(QuillonWireError::timedOut(1), QuillonWireError::timedOut(1));
    EXPECT_NE(QuillonWireError::timedOut(1), QuillonWireError::timedOut(2));
    EXPECT_NE(QuillonWireError::timedOut(1), QuillonWireError::cancelled(1));
    // The code is the same and the message alone differs, which is enough to make them unequal.
    EXPECT_NE(QuillonDaemonError::refused("busy", "a"), QuillonDaemonError::refused("busy", "b"));
    EXPECT_NE(QuillonError::trackCountOutOfRange(1), QuillonError::trackCountOutOfRange(2));
    // The groupings depend on the case. Two similar-sounding wire errors fall apart here: a body
    // that is too large counts as coding, while invalid error flags count as framing.
    EXPECT_TRUE(QuillonWireError::errorBodyTooLarge().isCoding());
    EXPECT_FALSE(QuillonWireError::invalidErrorFlags().isCoding());
    EXPECT_TRUE(QuillonWireError::invalidErrorFlags().isFraming());
    EXPECT_TRUE(QuillonError::readFailed(1).isTransport());
    // A closed connection object is not a transport failure, unlike a read that failed with an
    // errno.
    EXPECT_FALSE(QuillonError::closed().isTransport());
}

} // namespace
} // namespace quillon
