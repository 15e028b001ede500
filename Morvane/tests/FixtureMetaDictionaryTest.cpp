/*
 * Writes fixture AAFs and reads them back at the level of stored properties and index streams, to
 * check that each file describes itself fully. The path table in "referenced properties" comes
 * first, because a weak reference holds only a tag, and that tag is a position in the table. The
 * paths lead to the class, data and type definitions, and the objects reached from the header and
 * the meta dictionary are then held against those. A second check takes the required properties of
 * each class from a corpus file and looks for them in the fixtures. The count of operation groups
 * is passed by reference through the helpers, so that the test can tell whether it met one.
 */
#include "Morvane/MorvaneFixtures/FixtureMetaDictionary.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/StorageName.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace morvane::fixtures {
namespace {

using Paths = std::vector<std::vector<std::uint16_t>>;

// The "referenced properties" stream read apart from the writer: mark, path count, pid count, paths.
Paths referencedPaths(const CFBFile& cfb) {
    const auto stream = cfb.child(0, "referenced properties");
    // An absent stream gives no paths, which the caller's check for four paths then reports.
    if (!stream) return {};
    const Bytes bytes = cfb.streamBytes(stream->entry);
    // Values are little-endian, and at() throws on a stream cut short instead of reading past its
    // end.
    const auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8); };
    EXPECT_EQ(bytes.at(0), 0x4C);
    // The header takes 7 bytes: the mark, a 16-bit path count and a 32-bit pid count read as two
    // halves. The pid count includes the zeros that end the paths.
    const std::size_t paths = u16(1), pids = u16(3) | std::size_t{u16(5)} << 16;
    EXPECT_EQ(bytes.size(), 7 + 2 * pids);
    Paths out(1);
    for (std::size_t k = 0; k < pids; ++k) {
        // A zero ends a path, and the last zero must not open another. The pids 5, 6, 0, 7, 0 give
        // {5, 6} and {7}: the zero at k = 2 starts the second path, the one at k = 4 starts none.
        if (const auto pid = u16(7 + 2 * k)) out.back().push_back(pid);
        else if (k + 1 < pids) out.emplace_back();
    }
    EXPECT_EQ(out.size(), paths);
    return out;
}

// The objects a path names: strong references from the root, the last one a collection.
std::vector<AAFObject> collectionAt(const AAFObject& root, const std::vector<std::uint16_t>& path) {
    std::optional<AAFObject> at = root;
    // For a path of three pids the first two are followed as single references and the third is
    // read as the collection. A missing link on the way ends the loop and gives an empty result.
    // The path must hold at least one pid, since back() is called on it.
    for (std::size_t k = 0; at && k + 1 < path.size(); ++k)
        at = at->strongRefChild(path[k]);
    return at ? at->refChildren(path.back()) : std::vector<AAFObject>{};
}

using ID = std::array<std::uint8_t, 16>;

// Brings stored identifiers into the same byte form as classID().bytesLE() and
// weakRefAUID()->bytesLE(), so that they can be compared and used as map keys.
ID idOf(std::span<const std::uint8_t> bytes) { return AUID(bytes).bytesLE(); }

// Every object under `object`, itself first: strong references and their collections followed.
void everyObject(const AAFObject& object, std::vector<AAFObject>& out) {
    out.push_back(object);
    for (const auto& record : object.properties().records()) {
        // Only owning references are followed: 0x22 is a single strong reference, 0x32 a vector
        // and 0x3A a set. Weak references (0x02, 0x12) point across the tree, and following them
        // would visit objects again or run in circles.
        if (record.format == 0x22) {
            if (const auto child = object.strongRefChild(record.pid)) everyObject(*child, out);
        } else if (record.format == 0x32 || record.format == 0x3A) {
            for (const auto& child : object.refChildren(record.pid))
                everyObject(child, out);
        }
    }
}

// The keys of a weak-reference vector, read from the index stream its property names.
std::vector<ID> vectorKeys(const CFBFile& cfb, const AAFObject& object, std::uint16_t pid, std::uint16_t tag) {
    const auto name = AAFObject::decodeName(*object.properties().view(pid));
    const auto index = name ? cfb.child(object.dirIndex(), *name + " index") : std::nullopt;
    // An empty result also stands for a missing index, so callers have to check for it.
    if (!index) return {};
    const Bytes bytes = cfb.streamBytes(index->entry);
    EXPECT_EQ(bytes.at(4) | bytes.at(5) << 8, tag);
    const std::size_t count = bytes.at(0) | bytes.at(1) << 8;
    std::vector<ID> keys;
    // The shared header is 9 bytes: the count at 0, the tag at 4, the key pid at 6 and the key
    // size at 8. With 16-byte keys, key 0 starts at byte 9 and key 1 at byte 25.
    for (std::size_t k = 0; k < count; ++k)
        keys.push_back(idOf(std::span(bytes).subspan(9 + 16 * k, 16)));
    return keys;
}

// Each property every object stores is defined by its class or an ancestor, with a type the dictionary
// holds; each type's references to classes and types resolve.
void expectPropertiesAndTypesDescribed(const AAFFile& file, const std::vector<AAFObject>& classDefinitions,
                                       const std::vector<AAFObject>& typeDefinitions) {
    // Class to parent class. A class that is its own parent is the top of the hierarchy and ends a
    // climb.
    std::map<ID, ID> parents;
    std::map<ID, std::map<std::uint16_t, ID>> defined; // class: pid to type
    for (const auto& def : classDefinitions) {
        const ID id = idOf(*def.properties().view(pid::metaDefinitionIdentification));
        parents[id] = def.weakRefAUID(0x0008)->bytesLE();
        for (const auto& property : def.refChildren(0x0009))
            defined[id][static_cast<std::uint16_t>(*property.integer(pid::propertyDefinitionLocalIdentification))] =
                idOf(*property.properties().view(0x000B));
    }
    std::set<ID> types;
    for (const auto& def : typeDefinitions)
        types.insert(idOf(*def.properties().view(pid::metaDefinitionIdentification)));
    std::vector<AAFObject> objects;
    // Both trees are walked, so the dictionary's own objects must be described by the definitions
    // it holds. value() throws if either tree is missing.
    everyObject(file.root().strongRefChild(pid::rootHeader).value(), objects);
    everyObject(file.root().strongRefChild(pid::rootMetaDictionary).value(), objects);
    for (const auto& object : objects)
        for (const auto& record : object.properties().records()) {
            std::optional<ID> type;
            // Climbs from the object's own class towards the top until some class defines the pid.
            // If the parent defines it, the first round misses, cls becomes the parent, and the
            // second round sets type and ends the loop. A class that is not listed, or is its own
            // parent, ends the climb with type still empty.
            for (ID cls = object.classID().bytesLE(); !type;) {
                if (const auto found = defined[cls].find(record.pid); found != defined[cls].end()) type = found->second;
                if (!parents.contains(cls) || parents[cls] == cls) break;
                cls = parents[cls];
            }
            ASSERT_TRUE(type) << "property 0x" << std::hex << record.pid << " is not defined";
            EXPECT_TRUE(types.contains(*type)) << "the type of 0x" << std::hex << record.pid << " is not defined";
        }
    for (const auto& def : typeDefinitions)
        for (const auto& record : def.properties().records()) {
            if (record.format == 0x02) {
                // The first byte of a stored weak reference is the low byte of its tag. It decides
                // where the target is looked up: among the types for the type tag, among the
                // classes otherwise.
                const auto tag = (*def.properties().view(record.pid))[0];
                const ID target = def.weakRefAUID(record.pid)->bytesLE();
                EXPECT_TRUE(tag == FixtureMetaDictionary::typeDefinitionsTag ? types.contains(target)
                                                                             : parents.contains(target));
            } else if (record.format == 0x12) {
                // The elements of a weak-reference vector in a type definition are looked up among
                // the types only, and vectorKeys checks that the index carries the type tag.
                const auto keys = vectorKeys(file.cfb(), def, record.pid, FixtureMetaDictionary::typeDefinitionsTag);
                EXPECT_FALSE(keys.empty());
                for (const auto& key : keys)
                    EXPECT_TRUE(types.contains(key));
            }
        }
}

std::uint32_t fixtureMetaU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // The top byte is widened before its shift: as a plain int, a value of 0x80 or more would be
    // moved into the sign bit. The indexing is unchecked, so callers test the size first.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

// A set's index as written: each element's local key beside the key it is found by, of the size the index
// gives, equal to the element's own key property in value and size.
void expectSetKeysMatch(const CFBFile& cfb, const AAFObject& object) {
    for (const auto& record : object.properties().records()) {
        // Only sets (0x3A) store a key beside each element; the index of a strong-reference vector
        // has none to compare.
        if (record.format != 0x3A) continue;
        const auto name = AAFObject::decodeName(*object.properties().view(record.pid));
        ASSERT_TRUE(name);
        const auto index = cfb.child(object.dirIndex(), *name + " index");
        ASSERT_TRUE(index) << *name;
        const Bytes bytes = cfb.streamBytes(index->entry);
        // The fixed header is 15 bytes, and the reads below it do not check bounds.
        ASSERT_GE(bytes.size(), 15u) << *name;
        const std::uint32_t count = fixtureMetaU32(bytes, 0);
        const std::uint16_t keyPid = static_cast<std::uint16_t>(bytes[12] | bytes[13] << 8);
        // An entry is a 4-byte local key, 4 bytes not looked at here, then the key. With 16-byte
        // keys the stride is 24, so two elements need 15 + 48 = 63 bytes, and entry 1 starts at 39
        // with its key at 47.
        const std::size_t keySize = bytes[14], stride = 8 + keySize;
        ASSERT_EQ(bytes.size(), 15 + count * stride) << *name;
        for (std::size_t k = 0; k < count; ++k) {
            const auto local = fixtureMetaU32(bytes, 15 + k * stride);
            const auto key = std::span(bytes).subspan(15 + k * stride + 8, keySize);
            // The element's storage is named by the local key from the index, not by the position
            // k, so the two may differ.
            const auto storage = cfb.child(object.dirIndex(), StorageName::elementName(*name, local));
            ASSERT_TRUE(storage) << *name << " element " << local;
            const auto element = object.store()->object(storage->index);
            ASSERT_TRUE(element);
            const auto value = element->properties().view(keyPid);
            ASSERT_TRUE(value) << *name << " element " << local << " lacks its key property";
            EXPECT_EQ(value->size(), keySize) << *name << ": the index keys by a size its elements' key lacks";
            // This form of std::equal takes both ends, so keys of different length compare unequal
            // rather than being read past their end.
            EXPECT_TRUE(std::equal(value->begin(), value->end(), key.begin(), key.end())) << *name;
        }
    }
}

// A stored weak reference (tag, key pid, key size, key) finds an object of the collection its tag names
// whose key property holds the key.
void expectWeakReferenceResolves(const AAFObject& root, const Paths& paths, std::span<const std::uint8_t> reference) {
    // Tag, key pid and key size take 5 bytes, so a reference with a 16-byte key is 21 bytes long.
    ASSERT_GE(reference.size(), 5u);
    const std::size_t tag = reference[0] | reference[1] << 8;
    const std::uint16_t keyPid = static_cast<std::uint16_t>(reference[2] | reference[3] << 8);
    const auto key = reference.subspan(5);
    ASSERT_EQ(key.size(), reference[4]);
    // The tag is used as an index into the paths, so it has to be checked before the lookup.
    ASSERT_LT(tag, paths.size());
    const auto targets = collectionAt(root, paths[tag]);
    // An empty collection, as given by a path that leads nowhere, fails here too. The key is
    // compared with the property the reference itself names, not with a fixed identification pid.
    EXPECT_TRUE(std::any_of(targets.begin(), targets.end(), [&](const AAFObject& target) {
        const auto value = target.properties().view(keyPid);
        return value && std::equal(value->begin(), value->end(), key.begin(), key.end());
    })) << "a weak reference through tag " << tag << " finds nothing";
}

// Every weak reference and weak-reference vector element of every object resolves, every set's keys
// match, and every operation group names its operation.
void expectReferencesResolve(const AAFFile& file, const Paths& paths, int& operationGroups) {
    const auto& cfb = file.cfb();
    std::vector<AAFObject> objects;
    everyObject(file.root().strongRefChild(pid::rootHeader).value(), objects);
    everyObject(file.root().strongRefChild(pid::rootMetaDictionary).value(), objects);
    for (const auto& object : objects) {
        expectSetKeysMatch(cfb, object);
        if (object.classID() == testing::aafClass(0x0A)) {
            // Counted over all files checked, so that the test can see that this branch ran at
            // all.
            ++operationGroups;
            EXPECT_TRUE(object.has(pid::operationGroupOperation)) << "an operation group without its operation";
        }
        for (const auto& record : object.properties().records()) {
            if (record.format == 0x02) expectWeakReferenceResolves(file.root(), paths, *object.properties().view(record.pid));
            if (record.format != 0x12) continue;
            const auto name = AAFObject::decodeName(*object.properties().view(record.pid));
            const auto index = name ? cfb.child(object.dirIndex(), *name + " index") : std::nullopt;
            // Leaves this function only: the remaining objects of this file go unchecked, but the
            // caller carries on.
            ASSERT_TRUE(index);
            const Bytes bytes = cfb.streamBytes(index->entry);
            ASSERT_GE(bytes.size(), 9u);
            const std::size_t count = fixtureMetaU32(bytes, 0), keySize = bytes[8];
            ASSERT_EQ(bytes.size(), 9 + count * keySize);
            for (std::size_t k = 0; k < count; ++k) {
                // Bytes 4 to 8 of the index (tag, key pid, key size) have the layout of a single
                // reference's header. Joined with one key they form a complete reference, which
                // the check for single references can take. With 16-byte keys, key 2 is bytes 41
                // to 56.
                Bytes reference(bytes.begin() + 4, bytes.begin() + 9);
                reference.insert(reference.end(), bytes.begin() + 9 + k * keySize, bytes.begin() + 9 + (k + 1) * keySize);
                expectWeakReferenceResolves(file.root(), paths, reference);
            }
        }
    }
}

void expectStrictlyDescribed(const std::filesystem::path& aaf, int& operationGroups) {
    SCOPED_TRACE(aaf.filename().string());
    const auto file = AAFFile::open(aaf);
    const auto& cfb = file.cfb();
    const auto paths = referencedPaths(cfb);
    // The tags below index this list, so a wrong count has to end the function here. The test
    // itself goes on to the next file.
    ASSERT_EQ(paths.size(), 4u);
    const auto classDefinitions = collectionAt(file.root(), paths[FixtureMetaDictionary::classDefinitionsTag]);
    const auto dataDefinitions = collectionAt(file.root(), paths[FixtureMetaDictionary::dataDefinitionsTag]);
    const auto typeDefinitions = collectionAt(file.root(), paths[FixtureMetaDictionary::typeDefinitionsTag]);
    // Empty definitions would leave nothing to loop over in several of the checks below, so they
    // are refused first.
    ASSERT_FALSE(classDefinitions.empty());
    ASSERT_FALSE(typeDefinitions.empty());
    expectPropertiesAndTypesDescribed(file, classDefinitions, typeDefinitions);
    ASSERT_EQ(dataDefinitions.size(), 3u);
    expectReferencesResolve(file, paths, operationGroups);

    std::set<std::array<std::uint8_t, 16>> defined;
    for (const auto& def : classDefinitions)
        defined.insert(AUID(*def.properties().view(pid::metaDefinitionIdentification)).bytesLE());
    for (const auto& def : classDefinitions) {
        const auto parent = def.weakRefAUID(0x0008);
        // The parent is dereferenced on the next line, so its absence must stop the function.
        ASSERT_TRUE(parent);
        EXPECT_TRUE(defined.contains(parent->bytesLE()));
    }
    // This goes through the compound file's directory rather than the object tree, so a storage
    // does not have to be reached by a reference to be checked.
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
            // A segment that stores no data definition is passed over; only a stored one has to
            // resolve.
            if (!value) continue;
            // The low byte of the tag must name the data definitions. The key alone could match
            // while the reference pointed into another collection.
            EXPECT_EQ((*value)[0], FixtureMetaDictionary::dataDefinitionsTag);
            EXPECT_TRUE(dataDefs.contains(segment->weakRefAUID(pid::componentDataDefinition)->bytesLE()));
        }
}

// What another writer's file says each class must store: class to parent and required pids, read from the
// full meta dictionary a corpus file carries.
struct RequiredByModel {
    std::map<ID, ID> parents;
    std::map<ID, std::set<std::uint16_t>> required;

    explicit RequiredByModel(const std::filesystem::path& aaf) {
        const auto file = AAFFile::open(aaf);
        const auto meta = file.root().strongRefChild(pid::rootMetaDictionary);
        // The class definitions are taken straight from the meta dictionary's 0x0003 collection,
        // without going through the path table.
        for (const auto& def : meta->refChildren(0x0003)) {
            const ID id = idOf(*def.properties().view(pid::metaDefinitionIdentification));
            parents[id] = def.weakRefAUID(0x0008)->bytesLE();
            // Property 0x000C is the "is optional" flag, and a stored 0 makes the property
            // required. A definition without the flag adds no requirement.
            for (const auto& property : def.refChildren(0x0009))
                if (const auto optional = property.properties().view(0x000C); optional && (*optional)[0] == 0)
                    required[id].insert(static_cast<std::uint16_t>(*property.integer(pid::propertyDefinitionLocalIdentification)));
        }
    }

    // The properties `cls` and its ancestors require; empty for a class the model does not list.
    std::set<std::uint16_t> of(ID cls) const {
        std::set<std::uint16_t> out;
        // The climb stops at an unlisted class, at one that is its own parent, or after 16 levels,
        // so it ends even if the parents form a loop. Requirements add up on the way: a class
        // requiring {1} under a parent requiring {2} gives {1, 2}.
        for (int depth = 0; depth < 16 && parents.contains(cls); ++depth) {
            if (const auto found = required.find(cls); found != required.end()) out.insert(found->second.begin(), found->second.end());
            if (parents.at(cls) == cls) break;
            cls = parents.at(cls);
        }
        return out;
    }
};

void expectRequiredPropertiesStored(const std::filesystem::path& aaf, const RequiredByModel& model) {
    SCOPED_TRACE(aaf.filename().string());
    const auto file = AAFFile::open(aaf);
    std::vector<AAFObject> objects;
    // Only the header's tree is checked against the model, not the fixture's own meta dictionary.
    everyObject(file.root().strongRefChild(pid::rootHeader).value(), objects);
    constexpr std::uint16_t objectClass = 0x0101; // stored as the object's storage class id
    for (const auto& object : objects)
        for (const auto pid : model.of(object.classID().bytesLE())) {
            if (pid == objectClass) continue;
            EXPECT_TRUE(object.has(pid)) << "an object of class 0d010101-0101-" << std::hex
                                         << int(object.classID().bytesLE()[7]) << "00 lacks required property 0x" << pid;
        }
}

TEST(FixtureMetaDictionaryTest, FixturesStoreEveryPropertyTheModelRequires) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto reference = corpus / "aaf/libaaf/aaf/MC_Fades.aaf";
    if (!std::filesystem::exists(reference)) GTEST_SKIP() << "MC_Fades.aaf not in the corpus; skipping";
    const RequiredByModel model(reference);
    // A class without requirements passes whatever it stores, so a model that was read as empty
    // would let every fixture through. The Header class serves as the probe for that.
    ASSERT_FALSE(model.of(testing::aafClass(0x2F).bytesLE()).empty()) << "the corpus file lists no Header requirements";
    kadro::testing::ScratchFolder folder;
    // Embedded media is included so that the objects written for it are held to the model as well.
    auto embedded = PipelineFixtures::dialogFXOld(FixtureFrameRate::ndf(25), MediaPlacement::embedded);
    embedded.name = "EmbeddedRequired";
    for (const auto& scenario : {PipelineFixtures::crossfades(), embedded, PipelineFixtures::commentMarkers(FixtureFrameRate::ndf(25))}) {
        const auto written = FixtureWriter::write(scenario, folder.path());
        expectRequiredPropertiesStored(written.aaf, model);
    }
}

TEST(FixtureMetaDictionaryTest, FixturesCarryReferencedPropertiesAndEveryClassPropertyAndTypeTheyUse) {
    kadro::testing::ScratchFolder folder;
    auto scenarios = PipelineFixtures::all();
    auto embedded = PipelineFixtures::dialogFXOld(FixtureFrameRate::ndf(25), MediaPlacement::embedded);
    embedded.name = "Embedded";
    scenarios.push_back(embedded);
    auto sampleTimecode = PipelineFixtures::crossfades();
    sampleTimecode.name = "SampleTimecode";
    // Gives the timecode slot a rate of 48000/1, so that a file with this setting goes through the
    // same checks.
    sampleTimecode.timecodeSlotRate = std::pair{48000, 1};
    scenarios.push_back(sampleTimecode);
    int operationGroups = 0;
    for (const auto& scenario : scenarios) {
        const auto written = FixtureWriter::write(scenario, folder.path());
        expectStrictlyDescribed(written.aaf, operationGroups);
        // The renamed copy goes through a separate writing path, so it has to pass the full set of
        // checks on its own, not just the file it was made from.
        expectStrictlyDescribed(FixtureWriter::renamedCopy(written, folder.path() / "renamed", scenario.name + "_r",
                                                           {{0, "Renamed track name"}})
                                    .aaf,
                                operationGroups);
    }
    // With no operation group in any file, the check that each one names its operation would pass
    // without having looked at anything.
    EXPECT_GT(operationGroups, 0) << "no fixture has a transition to check";
}

} // namespace
} // namespace morvane::fixtures
