/*
 * Checks the opening exchange between two peers. negotiate tests a received hello field by field
 * and returns the capabilities both sides share, while validate tests the answering ack against
 * the capabilities the caller requires. Both bodies travel as binary property lists through
 * PanelCodec, and the tests spoil one copy at a time to see which error comes out.
 */
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelHello.h"
#include "NorviQuillonKit/QuillonWire/PanelHelloAck.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"
#include "NorviQuillonKit/tests/ThrownError.h"

#include "KadroShared/Core/Coding/PropertyList.h"

#include <gtest/gtest.h>

using namespace quillon;
using kadro::Json;
using Caps = PanelCapabilities;
using E = QuillonWireError;

namespace {

// Gives a new value that passes each check, so a test can damage its own copy.
PanelHello validHello() {
    return {"QLN1",  1,
            "0.1.0", *PanelBundleIdentifier::make("com.norvi.host"),
            4242,    Caps{Caps::progress, Caps::stateSubscription}};
}

template <class F> QuillonWireError handshakeError(F&& f) {
    return quillon::testing::thrownError<QuillonWireError>(std::forward<F>(f), E(E::Case::invalidMagic));
}

} // namespace

TEST(PanelHandshake, NegotiateChecksInOrder) {
    const Caps offered{Caps::progress, Caps::cancellation, Caps::gracefulShutdown};
    // The result is the intersection: the hello has progress and stateSubscription, and of these
    // only progress is offered.
    EXPECT_EQ(validHello().negotiate(offered, {}), Caps::progress);

    struct Case {
        std::function<void(PanelHello&)> change;
        QuillonWireError expected;
    };
    // The first two rows carry two faults each and pin the order: magic, then protocol version,
    // then kit version. Version 0 is refused just like 2, so the protocol version has to match
    // exactly, unlike the frame header, where 0 passes.
    const Case cases[] = {
        {[](PanelHello& h) { h.magic = "QLN2", h.protocolVersion = 2; }, E(E::Case::invalidMagic)},
        {[](PanelHello& h) { h.protocolVersion = 2, h.kitVersion = "bad"; }, E::incompatibleProtocol(1, 2)},
        {[](PanelHello& h) { h.protocolVersion = 0; }, E::incompatibleProtocol(1, 0)},
        {[](PanelHello& h) { h.kitVersion = "0.1-beta"; }, E(E::Case::invalidKitVersion)},
        {[](PanelHello& h) { h.processIdentifier = 0; }, E(E::Case::invalidProcessIdentifier)},
        {[](PanelHello& h) { h.processIdentifier = -5; }, E(E::Case::invalidProcessIdentifier)},
    };
    for (const auto& c : cases) {
        auto hello = validHello();
        c.change(hello);
        EXPECT_EQ(handshakeError([&] { hello.negotiate(offered, {}); }), c.expected) << c.expected.what();
    }
    auto shortKit = validHello();
    // Two number parts are enough for a kit version, while a suffix such as "-beta" is refused
    // above.
    shortKit.kitVersion = "0.1";
    EXPECT_NO_THROW(shortKit.negotiate(offered, {}));
    // Cancellation is offered here but absent from the hello, so offering a required capability
    // isn't enough.
    EXPECT_EQ(handshakeError([&] { validHello().negotiate(offered, Caps::cancellation); }),
              E::requiredCapabilityMissing(Caps::cancellation));
}

TEST(PanelHandshake, AckValidation) {
    PanelHelloAck ack{Caps{Caps::progress, Caps::cancellation}, "4.1.3"};
    EXPECT_NO_THROW(ack.validate(Caps::progress));
    EXPECT_EQ(handshakeError([&] {
                  // The error names only what is missing: progress is granted, so gracefulShutdown
                  // alone is reported.
                  ack.validate(Caps{Caps::progress, Caps::gracefulShutdown});
              }),
              E::requiredCapabilityMissing(Caps::gracefulShutdown));
    // Nothing is required in this call, so the empty build version is the only thing left to
    // refuse.
    PanelHelloAck empty{Caps::progress, ""};
    EXPECT_EQ(handshakeError([&] { empty.validate({}); }), E(E::Case::invalidBuildVersion));
}

TEST(PanelHandshake, BodiesRoundTripAndRequireEveryKey) {
    auto frame = PanelCodec::frame(PanelOpcode::hello, 0, validHello());
    EXPECT_EQ(frame.flags.rawValue, 0x03);
    EXPECT_EQ(PanelCodec::decode<PanelHello>(frame.payload), validHello());
    PanelHelloAck ack{Caps{0xF0F}, "2.0.0"}; // unknown bits travel unchanged
    EXPECT_EQ(PanelCodec::decode<PanelHelloAck>(PanelCodec::encode(ack)), ack);

    Json hello = kadro::encode(validHello());
    // The set travels as one number, here the bits of progress and stateSubscription together.
    EXPECT_EQ(hello["capabilities"], Json(9));
    for (const char* key : {"magic", "protocolVersion", "kitVersion", "productBundleIdentifier",
                            "processIdentifier", "capabilities"}) {
        Json partial = hello;
        partial.erase(key);
        // PanelCodec reports a body it can't decode as a QuillonWireError, so its callers deal
        // with one error type.
        EXPECT_THROW(PanelCodec::decode<PanelHello>(kadro::plist::toBinary(partial)), QuillonWireError)
            << key;
    }
    hello["productBundleIdentifier"] = "not valid";
    EXPECT_THROW(PanelCodec::decode<PanelHello>(kadro::plist::toBinary(hello)), QuillonWireError);
    try {
        kadro::decode<PanelHello>(hello);
    } catch (const kadro::DecodingError& e) {
        EXPECT_EQ(e.problem(), "Invalid bundle identifier");
    }
    // Starts over from a valid hello, as the bad identifier would make the decoding fail by
    // itself.
    hello = kadro::encode(validHello());
    // Cut to 16 bits this would become 70000 - 65536 = 4464, so it has to be refused rather than
    // truncated.
    hello["protocolVersion"] = 70000; // does not fit 16 bits
    EXPECT_THROW(PanelCodec::decode<PanelHello>(kadro::plist::toBinary(hello)), QuillonWireError);
}

TEST(PanelHandshake, BundleIdentifierValues) {
    EXPECT_EQ(PanelBundleIdentifier::make("A-1.b2")->rawValue(), "A-1.b2");
    // A name without a dot is refused.
    EXPECT_FALSE(PanelBundleIdentifier::make("alpha"));
    // Identifiers that differ only in case are different.
    EXPECT_NE(PanelBundleIdentifier::make("a.B"), PanelBundleIdentifier::make("a.b"));
}
