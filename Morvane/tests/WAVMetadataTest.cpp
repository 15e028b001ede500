/*
 * Writes small RIFF files byte by byte and checks the key and value map that WAVMetadataReader
 * makes of them. The bext and ixml helpers build chunk bodies, chunk() frames them, and
 * readBytes() puts a file head in front, saves the result and reads it back. The cases cover line
 * and element rules, which chunk wins, and files that are cut short or state false sizes. A last
 * test reads recordings from a corpus folder.
 */
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/Session/WAVMetadataReader.h"
#include <gtest/gtest.h>
#include <string>
#include <fstream>
#include <string>

namespace morvane {
namespace {

using Metadata = WAVMetadataReader::Metadata;

// Frames a body as ID, little-endian size, bytes and a zero pad when the body is odd. A stated
// size changes only the header: the body and its pad still follow the real length, which lets a
// test claim more bytes than it writes.
std::string chunk(const std::string& id, const std::string& body, std::optional<std::uint32_t> statedSize = {}) {
    const std::uint32_t size = statedSize.value_or(static_cast<std::uint32_t>(body.size()));
    std::string out = id;
    // Lowest byte first: 602 is 0x25A and becomes 5A 02 00 00.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((size >> (8 * i)) & 0xFF);
    out += body;
    if (body.size() % 2) out += '\0';
    return out;
}

// The description fills bytes 0 to 255 and the originator bytes 256 to 287; longer texts are cut.
// Each replacement is as long as what it replaces, so the body keeps its total size. Below 288
// bytes there is no room for the originator and it is left out.
std::string bext(const std::string& description, const std::string& originator = "", std::size_t total = 602) {
    std::string body(total, '\0');
    body.replace(0, std::min<std::size_t>(description.size(), 256), description.substr(0, 256));
    if (total >= 288) body.replace(256, std::min<std::size_t>(originator.size(), 32), originator.substr(0, 32));
    return body;
}

std::string ixml(const std::string& inner) { return "<BWFXML>" + inner + "</BWFXML>"; }

class WAVMetadataTest : public ::testing::Test {
protected:
    // The length of 12 is given because the head holds zero bytes, at which a plain literal would
    // end after "RIFF".
    Metadata readBytes(const std::string& chunks, const std::string& head = std::string("RIFF\0\0\0\0WAVE", 12)) {
        const auto path = (folder / "case.wav").string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the read. Each call overwrites the same file.
        std::ofstream(path, std::ios::binary) << std::string(head.data(), 12) << chunks;
        return WAVMetadataReader::read(path);
    }
    kadro::testing::ScratchFolder folder;
    const std::string fmt = chunk("fmt ", std::string(16, '\1'));
    // Nine bytes, so this chunk also carries a pad byte.
    const std::string data = chunk("data", std::string(9, '\2'));
};

TEST_F(WAVMetadataTest, PlainOrForeignFilesGiveNothing) {
    EXPECT_TRUE(readBytes(fmt + data).empty());
    // The bext chunk is valid here; the RF64 head alone makes the reader return nothing.
    EXPECT_TRUE(readBytes(chunk("bext", bext("zSCENE=1")), std::string("RF64\0\0\0\0WAVE", 12)).empty());
    EXPECT_TRUE(readBytes("", std::string("RIFF\0\0\0\0AVI ", 12)).empty());
    EXPECT_TRUE(WAVMetadataReader::read("/nonexistent/file.wav").empty());
}

TEST_F(WAVMetadataTest, BextDescriptionLinesAndOriginator) {
    // Only lines with the z or s prefix become keys, so NOTE=x appears nowhere but in the full
    // description. That text keeps its line endings, while the originator loses its outer spaces.
    const auto got = readBytes(fmt + chunk("bext", bext("zSCENE=12A\nzTAKE=3\r\nNOTE=x", "  Recorder 1 ")) + data);
    EXPECT_EQ(got, (Metadata{{"SCENE", "12A"},
                             {"TAKE", "3"},
                             {"bext_description", "zSCENE=12A\nzTAKE=3\r\nNOTE=x"},
                             {"originator", "Recorder 1"}}));
}

TEST_F(WAVMetadataTest, LinePrefixRules) {
    struct Case {
        std::string description;
        Metadata expected; // without "bext_description"
    };
    // An empty value is kept after z but ignored after s. Keys are case-sensitive, a later line
    // replaces an earlier one, and U+2028 separates lines just as a newline does.
    const Case cases[] = {
        {"sSCENE=", {}},
        {"zSCENE=", {{"SCENE", ""}}},
        {"  sTAKE=7 \t", {{"TAKE", "7"}}},
        {"zscene=1\nSCENE=2", {}},
        {"sSCENE=1\nsSCENE=2", {{"SCENE", "2"}}},
        {"sTAKE=1\u2028zTAKE=4", {{"TAKE", "4"}}},
    };
    for (const auto& c : cases) {
        auto got = readBytes(chunk("bext", bext(c.description)));
        got.erase("bext_description");
        EXPECT_EQ(got, c.expected) << c.description;
    }
}

TEST_F(WAVMetadataTest, ShortBextBodies) {
    // 200 bytes do not hold the 256-byte description, so nothing is read; 270 hold it but end
    // inside the originator field.
    EXPECT_TRUE(readBytes(chunk("bext", bext("zSCENE=1", "", 200))).empty());
    const auto partial = readBytes(chunk("bext", bext("zSCENE=1", "", 270)));
    EXPECT_EQ(partial.count("SCENE"), 1u);
    EXPECT_EQ(partial.count("originator"), 0u);
}

TEST_F(WAVMetadataTest, LargeAndOddChunksKeepTheWalkAligned) {
    // 1030-byte bext: 1024 parsed, 6 skipped; an odd chunk's pad byte skipped.
    const auto got = readBytes(chunk("bext", bext("zSCENE=9", "", 1030)) + chunk("junk", "abc") +
                               chunk("iXML", ixml("<TAPE>T1</TAPE>")));
    EXPECT_EQ(got.at("SCENE"), "9");
    EXPECT_EQ(got.at("TAPE"), "T1");
}

TEST_F(WAVMetadataTest, IXMLElements) {
    EXPECT_EQ(readBytes(chunk("iXML", ixml("<SCENE>  12 \n</SCENE><TAKE></TAKE>"))),
              (Metadata{{"SCENE", "12"}, {"TAKE", ""}}));
    // An element counts only with a plain opening tag and a closing tag: the self-closed, the
    // attributed and the unclosed one give nothing. Below, one byte that is not valid UTF-8
    // discards the chunk.
    EXPECT_TRUE(readBytes(chunk("iXML", ixml("<SCENE/><SCENE a=\"1\">3</SCENE><TAKE>4"))).empty());
    EXPECT_TRUE(readBytes(chunk("iXML", "<SCENE>\xff</SCENE>")).empty());
}

TEST_F(WAVMetadataTest, LaterChunkWins) {
    const auto bextTake = chunk("bext", bext("zTAKE=2")), ixmlTake = chunk("iXML", ixml("<TAKE>5</TAKE>"));
    // File order decides, not the kind of chunk, so both orders are tried.
    EXPECT_EQ(readBytes(bextTake + ixmlTake).at("TAKE"), "5");
    EXPECT_EQ(readBytes(ixmlTake + bextTake).at("TAKE"), "2");
}

TEST_F(WAVMetadataTest, CutShortFilesKeepWhatWasGathered) {
    const auto first = chunk("iXML", ixml("<SCENE>1</SCENE>"));
    // Three bytes are less than a chunk's eight-byte header; the walk ends there and keeps the
    // earlier values.
    EXPECT_EQ(readBytes(first + "bex").at("SCENE"), "1");
    // A stated size beyond the file is not allocated or read.
    EXPECT_EQ(readBytes(first + chunk("iXML", "<TAKE>2</TAKE>", 0xFFFFFFF0u)), (Metadata{{"SCENE", "1"}}));
    EXPECT_EQ(readBytes(first + chunk("bext", "zTAKE=2", 0xFFFFFFF0u)), (Metadata{{"SCENE", "1"}}));
}

TEST_F(WAVMetadataTest, OversizedIXMLIsSkippedAndTheWalkGoesOn) {
    const std::string padding(1 << 20, ' ');
    // The body is 33 + 1048576 = 1048609 bytes. That is odd, so the skip must include the pad byte
    // or the bext chunk after it would not be found.
    EXPECT_EQ(readBytes(chunk("iXML", ixml("<SCENE>1</SCENE>" + padding)) + chunk("bext", bext("zTAKE=2"))),
              (Metadata{{"TAKE", "2"}, {"bext_description", "zTAKE=2"}}));
    // Just under the limit it is read.
    const auto fits = ixml("<SCENE>1</SCENE>");
    // Dropping as many spaces as the element text takes makes the body exactly 1048576 bytes.
    EXPECT_EQ(readBytes(chunk("iXML", fits + padding.substr(fits.size()))).at("SCENE"), "1");
}

TEST(WAVMetadataCorpusTest, RecorderFiles) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto dir = corpus / "wav" / "wavinfo";
    const auto devices = WAVMetadataReader::read(dir / "sounddevices" / "A101_1.WAV");
    EXPECT_EQ(devices.at("SCENE"), "A101");
    EXPECT_EQ(devices.at("TAKE"), "1");
    EXPECT_EQ(devices.at("TAPE"), "18Y12M31");
    EXPECT_EQ(devices.at("originator"), "Sound Dev: 702T S#GR1112089007");
    EXPECT_NE(devices.at("bext_description").find("sPROJECT=BMH"), std::string::npos);

    const auto zoom = WAVMetadataReader::read(dir / "zoom_F8" / "DISCRETE" / "Scene_1_2AG-T001.TAKE" /
                                              "Scene_1_2AG-T001_Tr1.WAV");
    EXPECT_EQ(zoom.at("SCENE"), "Scene_1_2AG");
    EXPECT_EQ(zoom.at("TAKE"), "001");
    EXPECT_EQ(zoom.at("TAPE"), "WINFO");
}

} // namespace
} // namespace morvane
