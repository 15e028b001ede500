// The stand-in's own AAF reading: edit units to samples exactly (a position up to its first sample,
// lengths and offsets truncated), and files it cannot read refused with what is wrong.
#include "StandIns/ProTools/AAF/EditUnits.h"
#include "StandIns/ProTools/Session/ImportSource.h"
#include "StandIns/ProTools/Session/StandInRefusal.h"

#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace standin;

TEST(StandInAAFReading, EditUnitsBecomeSamples) {
    const struct {
        std::int64_t num, den, units, position, span;
    } cases[] = {
        {25, 1, 3, 5760, 5760},
        {30000, 1001, 1, 1602, 1601},   // 1601.6 samples a frame
        {30000, 1001, -1, -1601, -1601}, // up and toward zero part before the start
        {30000, 1001, 5, 8008, 8008},   // whole again every fifth frame
        {24000, 1001, 240, 480480, 480480},
        {48000, 1, 7, 7, 7},  // already samples
        {47999, 1, 7, 7, 7},  // within one of the sample rate
        {0, 1, 7, 7, 7},      // no usable rate
        {25, 0, 7, 7, 7},
        {1, 1, std::int64_t{1} << 62, INT64_MAX, INT64_MAX}, // saturates
    };
    for (const auto& c : cases) {
        const aaf::EditUnits units{c.num, c.den, 48000};
        EXPECT_EQ(units.position(c.units), c.position) << c.num << "/" << c.den << " " << c.units;
        EXPECT_EQ(units.span(c.units), c.span) << c.num << "/" << c.den << " " << c.units;
    }
}

TEST(StandInAAFReading, FilesItCannotReadAreRefused) {
    kadro::testing::ScratchFolder folder;
    const auto fixture =
        morvane::fixtures::FixtureWriter::write(morvane::fixtures::PipelineFixtures::crossfades(), folder.path());
    const auto whole = std::filesystem::file_size(fixture.aaf);
    const auto cut = folder.path() / "cut.aaf";
    std::filesystem::copy_file(fixture.aaf, cut);
    std::filesystem::resize_file(cut, whole / 2);
    const auto text = folder.path() / "text.aaf";
    std::ofstream(text) << "not an AAF at all, just words that fill a header's worth of bytes";
    const struct {
        std::filesystem::path file;
        const char* says;
    } cases[] = {{cut, "past the end"}, {text, "no compound file signature"}, {folder.path() / "none.aaf", "cannot open"}};
    for (const auto& [file, says] : cases) {
        try {
            ImportSource::fromAAF(file.string());
            ADD_FAILURE() << file << " was read";
        } catch (const StandInRefusal& refusal) {
            EXPECT_EQ(refusal.type(), "OS_ReadError");
            EXPECT_NE(std::string(refusal.what()).find(says), std::string::npos) << refusal.what();
        }
    }
    EXPECT_FALSE(ImportSource::fromAAF(fixture.aaf.string()).tracks.empty());
}
