#include "Morvane/MorvaneFixtures/FixtureMetaDictionary.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include <gtest/gtest.h>
#include <array>
#include <set>

namespace morvane::fixtures {
namespace {

using Paths = std::vector<std::vector<std::uint16_t>>;

// The "referenced properties" stream read apart from the writer: mark, path count, pid count, paths.
Paths referencedPaths(const CFBFile& cfb) {
    const auto stream = cfb.child(0, "referenced properties");
    if (!stream) return {};
    const Bytes bytes = cfb.streamBytes(*stream->entry);
    const auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8); };
    EXPECT_EQ(bytes.at(0), 0x4C);
    const std::size_t paths = u16(1), pids = u16(3) | std::size_t{u16(5)} << 16;
    EXPECT_EQ(bytes.size(), 7 + 2 * pids);
    Paths out(1);
    for (std::size_t k = 0; k < pids; ++k) {
        if (const auto pid = u16(7 + 2 * k)) out.back().push_back(pid);
        else if (k + 1 < pids) out.emplace_back();
    }
    EXPECT_EQ(out.size(), paths);
    return out;
}

// The objects a path names: strong references from the root, the last one a collection.
std::vector<AAFObject> collectionAt(const AAFObject& root, const std::vector<std::uint16_t>& path) {
    std::optional<AAFObject> at = root;
    for (std::size_t k = 0; at && k + 1 < path.size(); ++k)
        at = at->strongRefChild(path[k]);
    return at ? at->refChildren(path.back()) : std::vector<AAFObject>{};
}

void expectStrictlyDescribed(const std::filesystem::path& aaf) {
    SCOPED_TRACE(aaf.filename().string());
    const auto file = AAFFile::open(aaf);
    const auto& cfb = file.cfb();
    const auto paths = referencedPaths(cfb);
    ASSERT_EQ(paths.size(), 2u);
    const auto classDefinitions = collectionAt(file.root(), paths[FixtureMetaDictionary::classDefinitionsTag]);
    const auto dataDefinitions = collectionAt(file.root(), paths[FixtureMetaDictionary::dataDefinitionsTag]);
    ASSERT_FALSE(classDefinitions.empty());
    ASSERT_EQ(dataDefinitions.size(), 2u);

    std::set<std::array<std::uint8_t, 16>> defined;
    for (const auto& def : classDefinitions)
        defined.insert(AUID(*def.properties().view(pid::metaDefinitionIdentification)).bytesLE());
    for (const auto& def : classDefinitions) {
        const auto parent = def.weakRefAUID(0x0008);
        ASSERT_TRUE(parent);
        EXPECT_TRUE(defined.contains(parent->bytesLE()));
    }
    for (const auto& entry : cfb.entries()) {
        if (entry.type != CFBDirectoryEntry::EntryType::storage) continue;
        EXPECT_TRUE(defined.contains(entry.classID)) << "class of " << entry.name << " not in the dictionary";
    }
    std::set<std::array<std::uint8_t, 16>> dataDefs;
    for (const auto& def : dataDefinitions)
        dataDefs.insert(AUID(*def.properties().view(pid::definitionObjectIdentification)).bytesLE());
    for (const auto& mob : file.root().strongRefChild(pid::rootHeader)->strongRefChild(pid::headerContent)->refChildren(pid::contentStorageMobs))
        for (const auto& slot : mob.refChildren(pid::mobSlots)) {
            const auto segment = slot.strongRefChild(pid::mobSlotSegment);
            const auto value = segment->properties().view(pid::componentDataDefinition);
            if (!value) continue;
            EXPECT_EQ((*value)[0], FixtureMetaDictionary::dataDefinitionsTag);
            EXPECT_TRUE(dataDefs.contains(segment->weakRefAUID(pid::componentDataDefinition)->bytesLE()));
        }
}

TEST(FixtureMetaDictionaryTest, FixturesCarryReferencedPropertiesAndEveryClassTheyUse) {
    kadro::testing::ScratchFolder folder;
    auto scenarios = PipelineFixtures::all();
    auto embedded = PipelineFixtures::dialogFXOld(FixtureFrameRate::ndf(25), MediaPlacement::embedded);
    embedded.name = "Embedded";
    scenarios.push_back(embedded);
    auto sampleTimecode = PipelineFixtures::crossfades();
    sampleTimecode.name = "SampleTimecode";
    sampleTimecode.timecodeSlotRate = std::pair{48000, 1};
    scenarios.push_back(sampleTimecode);
    for (const auto& scenario : scenarios) {
        const auto written = FixtureWriter::write(scenario, folder.path());
        expectStrictlyDescribed(written.aaf);
        expectStrictlyDescribed(FixtureWriter::renamedCopy(written, folder.path() / "renamed", scenario.name + "_r",
                                                           {{0, "Renamed track name"}})
                                    .aaf);
    }
}

} // namespace
} // namespace morvane::fixtures
