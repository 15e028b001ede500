#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelDaemonErrorCode.h"
#include "NorviQuillonKit/QuillonWire/PanelErrorFrame.h"
#include "NorviQuillonKit/QuillonWire/PanelHello.h"
#include "NorviQuillonKit/QuillonWire/PanelProgress.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"
#include "NorviQuillonKit/tests/ThrownError.h"

#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Core/Protocols/PanelRPC.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace quillon;
using kadro::Json;

namespace {

template <class F> QuillonWireError codecError(F&& f) {
    return quillon::testing::thrownError<QuillonWireError>(std::forward<F>(f),
                                                           QuillonWireError::errorBodyTooLarge());
}

// Reads a body with Python's plistlib, an independent reader, and returns it as JSON.
Json readWithPython(const Bytes& body) {
    auto path =
        std::filesystem::temp_directory_path() / ("quillon-body-" + std::to_string(::getpid()) + ".plist");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    const std::string command = "/usr/bin/python3 -c \"import plistlib,json,sys; "
                                "d=plistlib.load(open(sys.argv[1],'rb'), fmt=plistlib.FMT_BINARY); "
                                "print(json.dumps(d, default=lambda b: list(b)))\" '" +
                                path.string() + "'";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        while (auto n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        ::pclose(p);
    }
    std::filesystem::remove(path);
    return Json::parse(out);
}

} // namespace

TEST(PanelErrorFrame, BoundedCutsOnCharacterBoundaries) {
    EXPECT_EQ(PanelErrorFrame::bounded(std::string(600, 'a')), std::string(512, 'a'));
    // 511 letters then a two-byte letter: the letter does not fit.
    EXPECT_EQ(PanelErrorFrame::bounded(std::string(511, 'a') + "\xC3\xA9"), std::string(511, 'a'));
    // A letter with a combining accent straddling byte 512 goes whole.
    EXPECT_EQ(PanelErrorFrame::bounded(std::string(510, 'a') + "e\xCC\x81" + "tail"), std::string(510, 'a'));
    // A flag pair (two four-byte scalars) is one character.
    EXPECT_EQ(PanelErrorFrame::bounded(std::string(506, 'a') + "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"),
              std::string(506, 'a'));
    EXPECT_EQ(PanelErrorFrame::bounded(std::string(504, 'a') + "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"),
              std::string(504, 'a') + "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7");
    EXPECT_EQ(PanelErrorFrame::bounded(std::string(9, '\0')), "");
    EXPECT_EQ(PanelErrorFrame::bounded(std::string("a\0b\0c", 5)), "abc");
    // NULs are removed before counting.
    EXPECT_EQ(PanelErrorFrame::bounded(std::string(100, '\0') + std::string(512, 'x')),
              std::string(512, 'x'));
    const std::string exact = std::string(510, 'a') + "\xC3\xA9";
    EXPECT_EQ(PanelErrorFrame::bounded(exact), exact);
    EXPECT_EQ(PanelErrorFrame("c", std::string(600, 'z')).message().size(), 512u);
}

TEST(PanelCodec, ErrorFrameBody) {
    auto frame = PanelCodec::errorFrame(9, PanelDaemonErrorCode::cancelled, "The request was cancelled.");
    EXPECT_EQ(frame.opcode, PanelOpcode::error);
    EXPECT_EQ(frame.flags.rawValue, 0x07);
    EXPECT_EQ(frame.requestId, 9u);
    EXPECT_NO_THROW(frame.encoded());
    EXPECT_EQ(PanelCodec::decode<PanelErrorFrame>(frame.payload),
              PanelErrorFrame("cancelled", "The request was cancelled."));
    EXPECT_EQ(readWithPython(frame.payload),
              Json::parse(R"({"code":"cancelled","message":"The request was cancelled."})"));

    // Missing keys read as empty text; a long message is cut on reading too.
    auto noMessage = PanelCodec::decode<PanelErrorFrame>(kadro::plist::toBinary(Json{{"code", "x"}}));
    EXPECT_EQ(noMessage, PanelErrorFrame("x", ""));
    auto noCode =
        PanelCodec::decode<PanelErrorFrame>(kadro::plist::toBinary(Json{{"message", std::string(700, 'm')}}));
    EXPECT_EQ(noCode.code(), "");
    EXPECT_EQ(noCode.message(), std::string(512, 'm'));

    EXPECT_EQ(
        codecError([] { PanelCodec::errorFrame(1, std::string(PanelWire::maxPayloadLength, 'c'), "m"); }),
        QuillonWireError::errorBodyTooLarge());
}

TEST(PanelCodec, DecodeFailuresAreMalformed) {
    const auto malformed = QuillonWireError::malformedPropertyList();
    EXPECT_EQ(codecError([] { PanelCodec::decode<PanelErrorFrame>(Bytes{}); }), malformed);
    EXPECT_EQ(codecError([] { PanelCodec::decode<PanelProgress>(Bytes{}); }), malformed);
    EXPECT_EQ(codecError([] {
                  PanelCodec::decode<PanelProgress>(Bytes{'b', 'p', 'l', 'i', 's', 't'});
              }),
              malformed);
    // A valid property list of the wrong shape.
    EXPECT_EQ(codecError([] {
                  PanelCodec::decode<PanelProgress>(kadro::plist::toBinary(Json::array({1, 2})));
              }),
              malformed);
    EXPECT_EQ(codecError([] {
                  PanelCodec::decode<PanelProgress>(kadro::plist::toBinary(Json{{"total", "ten"}}));
              }),
              malformed);
}

namespace {

struct Reel {
    std::string name;
    std::vector<std::int64_t> starts;
    bool operator==(const Reel&) const = default;
};

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, Reel>& r) {
    f.required("name", r.name);
    f.required("starts", r.starts);
}

} // namespace

template <> inline constexpr bool kadro::plist::isPropertyListRecord<Reel> = true;

// A record read straight from its reply reads as through JSON, an XML reply too, and a broken or
// misshapen one is malformed.
TEST(PanelCodec, RepliesOfRecordsReadStraightFromTheirLists) {
    using Reply = kadro::PanelRPC::Decoded<Reel>;
    const Reel reel{"Reel 1", {0, 48000, -1}};
    const auto body = PanelCodec::encode(kadro::PanelRPC::Encoded<Reel>{reel});
    EXPECT_EQ(PanelCodec::decode<Reply>(body).value, reel);
    const auto xml = kadro::plist::toXml(kadro::PanelRPC::envelope(reel));
    EXPECT_EQ(PanelCodec::decode<Reply>(Bytes(xml.begin(), xml.end())).value, reel);

    const auto malformed = QuillonWireError::malformedPropertyList();
    EXPECT_EQ(codecError([&] { PanelCodec::decode<Reply>(Bytes(body.begin(), body.end() - 1)); }), malformed);
    EXPECT_EQ(codecError([] { PanelCodec::decode<Reply>(kadro::plist::toBinary(Json::object())); }), malformed);
    EXPECT_EQ(codecError([] {
                  PanelCodec::decode<Reply>(kadro::plist::toBinary(Json{{"value", {{"name", "R"}, {"starts", 1}}}}));
              }),
              malformed);
}

TEST(PanelCodec, BodyFramesAndProgress) {
    PanelProgress progress{3, 10, {0xDE, 0xAD}};
    auto frame = PanelCodec::frame(PanelOpcode::progress, 4, progress);
    EXPECT_EQ(frame.flags.rawValue, 0x03);
    EXPECT_EQ(PanelCodec::frame(PanelOpcode::progress, 4, progress, PanelFrameFlags::isError).flags.rawValue,
              0x07);
    EXPECT_EQ(PanelCodec::decode<PanelProgress>(frame.payload), progress);
    EXPECT_EQ(readWithPython(frame.payload), Json::parse(R"({"completed":3,"total":10,"detail":[222,173]})"));
    EXPECT_EQ(PanelCodec::decode<PanelProgress>(kadro::plist::toBinary(Json::object())), PanelProgress{});

    auto bare = PanelCodec::frame(PanelOpcode::pong, 4);
    EXPECT_TRUE(bare.payload.empty());
    EXPECT_TRUE(bare.flags.isEmpty());

    // Large bodies are refused before they become frames.
    Json big{{"blob", Json::binary(Bytes(PanelWire::maxPayloadLength, 1))}};
    EXPECT_EQ(codecError([&] { PanelCodec::encode(big); }).kind(), QuillonWireError::Case::payloadTooLarge);
}

TEST(PanelWire, ParseBuildAndCompare) {
    using V = std::vector<std::uint64_t>;
    EXPECT_EQ(PanelWire::parseBuild("0.1.0"), V({0, 1, 0}));
    EXPECT_EQ(PanelWire::parseBuild("12"), V({12}));
    EXPECT_EQ(PanelWire::parseBuild("1.2.3.4.5")->size(), 5u);
    EXPECT_EQ(PanelWire::parseBuild("18446744073709551615"), V({18446744073709551615ULL}));
    for (const char* bad : {"1.2a", "x1", "1.-2", "", "1..2", ".1", "1.", "+1", " 1", "18446744073709551616"})
        EXPECT_FALSE(PanelWire::parseBuild(bad)) << bad;

    struct Case {
        const char *a, *b;
        bool atLeast;
    };
    const Case cases[] = {{"1.2", "1.2.0", true}, {"1.2.0", "1.2", true},   {"1.10", "1.9", true},
                          {"2", "2.0.1", false},  {"1.2", "x", false},      {"x", "x", false},
                          {"3", "2.99", true},    {"0.1.0", "0.1.1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(PanelWire::buildIsAtLeast(c.a, c.b), c.atLeast) << c.a << " vs " << c.b;
}
