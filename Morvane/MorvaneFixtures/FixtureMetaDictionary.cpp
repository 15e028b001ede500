#include "Morvane/MorvaneFixtures/FixtureMetaDictionary.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

namespace morvane::fixtures {

namespace {

using testing::aafClass;
using testing::TestNode;
using testing::TestObject;

constexpr std::uint16_t classDefinitionParent = 0x0008, classDefinitionConcrete = 0x000A,
                        metaDictionaryClassDefinitions = 0x0003, definitionDescription = 0x1B03,
                        dictionaryDataDefinitions = 0x2605;

AUID metaClass(std::uint8_t number) {
    const std::uint8_t b[16] = {0x01, 0x01, 0x01, 0x0d, number, 0x02, 0x00, 0x00,
                                0x06, 0x0e, 0x2b, 0x34, 0x02, 0x06, 0x01, 0x01};
    return AUID(std::span<const std::uint8_t>(b));
}

struct ClassEntry {
    AUID id;
    AUID parent;
    const char* name;
    bool concrete;
};

// The classes fixtures use and their ancestors; the roots name themselves as parent.
const std::vector<ClassEntry>& classTable() {
    static const std::vector<ClassEntry> table = [] {
        std::vector<ClassEntry> t;
        const auto add = [&](std::uint8_t id, std::uint8_t parent, const char* name, bool concrete) {
            t.push_back({aafClass(id), aafClass(parent), name, concrete});
        };
        add(0x01, 0x01, "InterchangeObject", false);
        add(0x02, 0x01, "Component", false);
        add(0x03, 0x02, "Segment", false);
        add(0x06, 0x03, "Event", false);
        add(0x08, 0x06, "CommentMarker", true);
        add(0x09, 0x03, "Filler", true);
        add(0x0A, 0x03, "OperationGroup", true);
        add(0x0F, 0x03, "Sequence", true);
        add(0x10, 0x03, "SourceReference", false);
        add(0x11, 0x10, "SourceClip", true);
        add(0x14, 0x03, "Timecode", true);
        add(0x17, 0x02, "Transition", true);
        add(0x18, 0x01, "ContentStorage", true);
        add(0x1A, 0x01, "DefinitionObject", false);
        add(0x1B, 0x1A, "DataDefinition", true);
        add(0x22, 0x01, "Dictionary", true);
        add(0x23, 0x01, "EssenceData", true);
        add(0x24, 0x01, "EssenceDescriptor", false);
        add(0x25, 0x24, "FileDescriptor", false);
        add(0x2F, 0x01, "Header", true);
        add(0x31, 0x01, "Locator", false);
        add(0x32, 0x31, "NetworkLocator", true);
        add(0x34, 0x01, "Mob", false);
        add(0x35, 0x34, "CompositionMob", true);
        add(0x36, 0x34, "MasterMob", true);
        add(0x37, 0x34, "SourceMob", true);
        add(0x38, 0x01, "MobSlot", false);
        add(0x39, 0x38, "EventMobSlot", true);
        add(0x3B, 0x38, "TimelineMobSlot", true);
        add(0x42, 0x25, "SoundDescriptor", true);
        add(0x48, 0x42, "PCMDescriptor", true);
        t.push_back({metaClass(0x24), metaClass(0x24), "MetaDefinition", false});
        t.push_back({metaClass(0x01), metaClass(0x24), "ClassDefinition", true});
        t.push_back({metaClass(0x25), metaClass(0x25), "MetaDictionary", true});
        return t;
    }();
    return table;
}

const ClassEntry& entry(const AUID& id) {
    const auto& table = classTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const ClassEntry& e) { return e.id == id; });
    if (it == table.end()) throw std::invalid_argument("a fixture object has a class the meta dictionary lacks");
    return *it;
}

void collectClasses(const TestNode& node, std::vector<AUID>& out) {
    if (!node.isStorage) return;
    for (AUID id = node.classID;;) {
        if (std::find(out.begin(), out.end(), id) != out.end()) break;
        out.push_back(id);
        const auto& parent = entry(id).parent;
        if (parent == id) break;
        id = parent;
    }
    for (const auto& child : node.children)
        collectClasses(child, out);
}

TestObject classDefinition(const ClassEntry& e) {
    TestObject def(metaClass(0x01));
    def.raw(classDefinitionConcrete, 0x82, {static_cast<std::uint8_t>(e.concrete ? 1 : 0)});
    def.weakRef(classDefinitionParent, e.parent, FixtureMetaDictionary::classDefinitionsTag,
                FixtureMetaDictionary::metaIdentification);
    const auto id = e.id.bytesLE();
    def.raw(pid::metaDefinitionIdentification, 0x82, Bytes(id.begin(), id.end()));
    def.string(pid::metaDefinitionName, e.name);
    return def;
}

TestObject dataDefinition(const AUID& id, const std::string& name, const std::string& description) {
    TestObject def(aafClass(0x1B));
    const auto bytes = id.bytesLE();
    def.raw(pid::definitionObjectIdentification, 0x82, Bytes(bytes.begin(), bytes.end()));
    def.string(definitionDescription, description);
    def.string(pid::definitionObjectName, name);
    return def;
}

} // namespace

TestObject FixtureMetaDictionary::metaDictionary(const TestNode& header) {
    std::vector<AUID> used{metaClass(0x25)};
    collectClasses(header, used);
    collectClasses(TestNode{"", true, metaClass(0x01), {}, {}}, used);
    std::vector<TestObject> definitions;
    for (const auto& id : used)
        definitions.push_back(classDefinition(entry(id)));
    TestObject meta(metaClass(0x25));
    return std::move(meta.keyedSet(metaDictionaryClassDefinitions, definitions, metaIdentification, used,
                                   "ClassDefinitions"));
}

TestObject FixtureMetaDictionary::dictionary() {
    TestObject dictionary(aafClass(0x22));
    dictionary.keyedSet(dictionaryDataDefinitions,
                        {dataDefinition(AAFWellKnownIDs::dataDefSound, "DataDef_Sound", "Sound data"),
                         dataDefinition(AAFWellKnownIDs::dataDefTimecode, "DataDef_Timecode", "Timecode data")},
                        definitionIdentification, {AAFWellKnownIDs::dataDefSound, AAFWellKnownIDs::dataDefTimecode},
                        "DataDefinitions");
    return dictionary;
}

Bytes FixtureMetaDictionary::referencedProperties() {
    // Each path: the properties from the root to the collection, ended by 0.
    const std::vector<std::vector<std::uint16_t>> paths = {
        {pid::rootMetaDictionary, metaDictionaryClassDefinitions},
        {pid::rootHeader, pid::headerDictionary, dictionaryDataDefinitions}};
    std::vector<std::uint16_t> flat;
    for (const auto& path : paths) {
        flat.insert(flat.end(), path.begin(), path.end());
        flat.push_back(0);
    }
    Bytes out{0x4C};
    for (const auto& part : {testing::le(paths.size(), 2), testing::le(flat.size(), 4)})
        out.insert(out.end(), part.begin(), part.end());
    for (const auto id : flat) {
        const auto b = testing::le(id, 2);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

std::array<std::uint8_t, 16> FixtureMetaDictionary::rootClass() {
    return AUID::fromHex("b3b398a5-1c90-11d4-8053-080036210804")->bytesLE();
}

const std::vector<std::pair<AUID, AUID>>& FixtureMetaDictionary::classParents() {
    static const auto parents = [] {
        std::vector<std::pair<AUID, AUID>> out;
        for (const auto& e : classTable())
            out.emplace_back(e.id, e.parent);
        return out;
    }();
    return parents;
}

} // namespace morvane::fixtures
