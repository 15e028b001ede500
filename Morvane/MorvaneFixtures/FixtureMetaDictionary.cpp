/*
 * Builds the definitions that accompany a fixture's objects by walking the header tree, noting the
 * classes, properties and types it stores, and writing a definition object for each. Control
 * starts in metaDictionary(), which gathers a DictionaryUse, has metaDictionaryOf() turn it into
 * objects, and repeats until the result needs nothing new. Class data comes from a static table
 * here, and property and type data from FixtureModelDefinitions; an id missing from either raises
 * an exception. Weak references carry a tag that is a position in the stream made by
 * referencedProperties(), so the tags and that stream's path order must change together.
 */
#include "Morvane/MorvaneFixtures/FixtureMetaDictionary.h"
#include "Morvane/MorvaneFixtures/FixtureModelDefinitions.h"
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

constexpr std::uint16_t classDefinitionParent = 0x0008, classDefinitionProperties = 0x0009, classDefinitionConcrete = 0x000A,
                        propertyDefinitionType = 0x000B, propertyDefinitionIsOptional = 0x000C,
                        propertyDefinitionIsUniqueIdentifier = 0x000E,
                        metaDictionaryClassDefinitions = 0x0003, definitionDescription = 0x1B03,
                        dictionaryDataDefinitions = 0x2605, operationDefinitionDataDefinition = 0x1E01,
                        operationDefinitionNumberInputs = 0x1E07;

// The ids of the definition classes differ in the fifth byte alone, where `number` goes. These
// numbers are separate from those given to aafClass: 0x01 is ClassDefinition here but
// InterchangeObject there.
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
    // Built once and never changed afterwards, which entry() relies on when it hands out
    // references into it.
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
        add(0x1C, 0x1A, "OperationDefinition", true);
        add(0x22, 0x01, "Dictionary", true);
        add(0x23, 0x01, "EssenceData", true);
        add(0x24, 0x01, "EssenceDescriptor", false);
        add(0x25, 0x24, "FileDescriptor", false);
        add(0x2F, 0x01, "Header", true);
        add(0x30, 0x01, "Identification", true);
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
        // Same table, but both ids come from metaClass, so a parent here is always another
        // definition class.
        const auto meta = [&](std::uint8_t id, std::uint8_t parent, const char* name, bool concrete) {
            t.push_back({metaClass(id), metaClass(parent), name, concrete});
        };
        meta(0x24, 0x24, "MetaDefinition", false);
        meta(0x01, 0x24, "ClassDefinition", true);
        meta(0x02, 0x24, "PropertyDefinition", true);
        meta(0x03, 0x24, "TypeDefinition", false);
        meta(0x04, 0x03, "TypeDefinitionInteger", true);
        meta(0x05, 0x03, "TypeDefinitionStrongObjectReference", true);
        meta(0x06, 0x03, "TypeDefinitionWeakObjectReference", true);
        meta(0x07, 0x03, "TypeDefinitionEnumeration", true);
        meta(0x08, 0x03, "TypeDefinitionFixedArray", true);
        meta(0x09, 0x03, "TypeDefinitionVariableArray", true);
        meta(0x0A, 0x03, "TypeDefinitionSet", true);
        meta(0x0B, 0x03, "TypeDefinitionString", true);
        meta(0x0C, 0x03, "TypeDefinitionStream", true);
        meta(0x0D, 0x03, "TypeDefinitionRecord", true);
        meta(0x0E, 0x03, "TypeDefinitionRename", true);
        meta(0x23, 0x03, "TypeDefinitionCharacter", true);
        // Its own parent, so addClass() on it adds this one class and stops.
        meta(0x25, 0x25, "MetaDictionary", true);
        return t;
    }();
    return table;
}

// Linear lookup that throws on an unknown id. A new class used by a fixture therefore has to be
// added to classTable() first, together with its ancestors.
const ClassEntry& entry(const AUID& id) {
    const auto& table = classTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const ClassEntry& e) { return e.id == id; });
    if (it == table.end()) throw std::invalid_argument("a fixture object has a class the meta dictionary lacks");
    return *it;
}

using Definitions = FixtureModelDefinitions;

// What a file uses: its classes with their ancestors (in the order met), the properties it stores, the
// types those need.
struct DictionaryUse {
    std::vector<AUID> classes;
    std::set<std::uint16_t> properties;
    std::vector<AUID> types; // each after the types it refers to

    // The lists are compared in order. That suits metaDictionary(), where one side is a copy of
    // the other that has only been appended to, so equal means nothing was found.
    bool operator==(const DictionaryUse&) const = default;

    // Climbs from the class to its root, which is recognised by naming itself as parent.
    // SourceClip (0x11) adds 0x11, 0x10, 0x03, 0x02 and 0x01. Meeting a class already listed ends
    // the climb early, because its ancestors were added along with it.
    void addClass(AUID id) {
        for (;;) {
            if (std::find(classes.begin(), classes.end(), id) != classes.end()) return;
            classes.push_back(id);
            const auto& parent = entry(id).parent;
            if (parent == id) return;
            id = parent;
        }
    }
    // Depth first: the targets are added before the type itself, which gives `types` its order.
    // Since the id is listed only at the end, type definitions that refer to each other in a
    // circle would recurse without end.
    void addType(const AUID& id) {
        if (std::find(types.begin(), types.end(), id) != types.end()) return;
        const auto* type = Definitions::type(id);
        if (!type) throw std::invalid_argument("a fixture property has a type the meta dictionary lacks");
        // Raw values name no other definition, and the targets of a class reference are classes,
        // which Definitions::type would not be the place to look up.
        for (const auto& value : type->values)
            if (value.kind != Definitions::Value::Kind::raw && value.kind != Definitions::Value::Kind::classReference)
                for (const auto& target : value.targets)
                    addType(target);
        types.push_back(id);
    }
    void addProperty(std::uint16_t pid) {
        const auto* property = Definitions::property(pid);
        if (!property) throw std::invalid_argument("a fixture object has a property the meta dictionary lacks");
        // The set drops repeats and keeps the pids ascending, which later fixes the order of
        // property definitions within a class.
        properties.insert(pid);
        addType(property->type);
    }
    // Every storage under `node`, and the properties its "properties" stream lists.
    void add(const TestNode& node) {
        // Streams have no class of their own; the "properties" stream is read from its parent
        // storage below.
        if (!node.isStorage) return;
        addClass(node.classID);
        for (const auto& child : node.children) {
            if (child.isStorage || child.name != "properties") continue;
            const auto& bytes = child.content;
            // The entry count is the little-endian number in bytes 2 and 3, and a stream shorter
            // than 4 bytes counts as empty. Entries of 6 bytes follow from offset 4, each
            // beginning with its pid, so entry 1 has its pid in bytes 10 and 11. The second loop
            // condition stops at the end of the stream if the count promises more.
            const std::size_t count = bytes.size() < 4 ? 0 : std::size_t(bytes[2] | bytes[3] << 8);
            for (std::size_t k = 0; k < count && 4 + 6 * k + 1 < bytes.size(); ++k)
                addProperty(static_cast<std::uint16_t>(bytes[4 + 6 * k] | bytes[5 + 6 * k] << 8));
        }
        for (const auto& child : node.children)
            add(child);
    }
};

Bytes storedID(const AUID& id) {
    const auto bytes = id.bytesLE();
    return Bytes(bytes.begin(), bytes.end());
}

// Takes two digits per byte, so "0A01" gives 0x0A, 0x01 and an empty text gives no bytes.
// std::stoi throws if a pair does not start with a hexadecimal digit.
Bytes bytesOfHex(const std::string& hex) {
    Bytes out;
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(k, 2), nullptr, 16)));
    return out;
}

// The part shared by class, property and type definitions. The identification stored here is the
// same id the callers list as the object's key in its keyed set.
TestObject definitionObject(std::uint8_t metaClassNumber, const AUID& id, const std::string& name) {
    TestObject def(metaClass(metaClassNumber));
    def.raw(pid::metaDefinitionIdentification, 0x82, storedID(id));
    def.string(pid::metaDefinitionName, name);
    return def;
}

TestObject propertyDefinition(const Definitions::Property& p) {
    TestObject def = definitionObject(0x02, p.id, p.name);
    def.raw(propertyDefinitionType, 0x82, storedID(p.type));
    def.raw(propertyDefinitionIsOptional, 0x82, {static_cast<std::uint8_t>(p.isOptional ? 1 : 0)});
    def.integer(pid::propertyDefinitionLocalIdentification, p.pid, 2);
    // Written only when true, unlike the optional flag, which is stored as 0 or 1. What is stored
    // matters: each pid written here must itself be defined in the next round of metaDictionary().
    if (p.isUniqueIdentifier) def.raw(propertyDefinitionIsUniqueIdentifier, 0x82, {1});
    return def;
}

TestObject classDefinition(const ClassEntry& e, const DictionaryUse& used) {
    TestObject def = definitionObject(0x01, e.id, e.name);
    // Refers to the parent by its id in the class definitions collection. addClass() has put the
    // parent in that collection too, and a root class refers to itself.
    def.weakRef(classDefinitionParent, e.parent, FixtureMetaDictionary::classDefinitionsTag,
                FixtureMetaDictionary::metaIdentification);
    def.raw(classDefinitionConcrete, 0x82, {static_cast<std::uint8_t>(e.concrete ? 1 : 0)});
    std::vector<TestObject> properties;
    std::vector<AUID> keys;
    // Picks the used properties this class itself defines; inherited ones appear under the
    // ancestor that owns them. `properties` and `keys` grow in step, so position k in both means
    // the same property.
    for (const auto pid : used.properties)
        if (const auto* p = Definitions::property(pid); p->owner == e.id) {
            properties.push_back(propertyDefinition(*p));
            keys.push_back(p->id);
        }
    // A class with no used properties of its own gets no set at all, not an empty one.
    if (!properties.empty())
        def.keyedSet(classDefinitionProperties, properties, FixtureMetaDictionary::metaIdentification, keys,
                     "Properties");
    return def;
}

// A weak-reference vector: the property names the index stream beside it, which holds the keys.
void typeReferenceVector(TestObject& def, std::uint16_t pid, const std::vector<AUID>& targets) {
    const auto name = "MemberTypes-" + StorageName::hex(pid);
    def.raw(pid, 0x12, testing::utf16(name));
    // The index starts with a 4-byte count, a 2-byte tag, the 2-byte pid of the key property and
    // one byte for the key size, 16. The keys follow in target order, so two targets make 9 + 32 =
    // 41 bytes.
    Bytes index = testing::le(targets.size(), 4);
    for (const auto& part : {testing::le(FixtureMetaDictionary::typeDefinitionsTag, 2),
                             testing::le(FixtureMetaDictionary::metaIdentification, 2), Bytes{16}})
        index.insert(index.end(), part.begin(), part.end());
    for (const auto& target : targets) {
        const auto key = storedID(target);
        index.insert(index.end(), key.begin(), key.end());
    }
    def.extra(testing::streamNode(name + " index", std::move(index)));
}

TestObject typeDefinition(const Definitions::Type& type) {
    TestObject def = definitionObject(type.metaClass, type.id, type.name);
    using Kind = Definitions::Value::Kind;
    // Values are written in the order the type lists them. Both single-reference kinds read
    // `targets.front()`, so their list must not be empty; they differ in the tag, which selects
    // the collection the id is looked up in.
    for (const auto& value : type.values) {
        switch (value.kind) {
        case Kind::raw:
            def.raw(value.pid, 0x82, bytesOfHex(value.hex));
            break;
        case Kind::classReference:
            def.weakRef(value.pid, value.targets.front(), FixtureMetaDictionary::classDefinitionsTag,
                        FixtureMetaDictionary::metaIdentification);
            break;
        case Kind::typeReference:
            def.weakRef(value.pid, value.targets.front(), FixtureMetaDictionary::typeDefinitionsTag,
                        FixtureMetaDictionary::metaIdentification);
            break;
        case Kind::typeReferences:
            typeReferenceVector(def, value.pid, value.targets);
            break;
        }
    }
    return def;
}

// Writes exactly what `used` lists and does not look for gaps; metaDictionary() does that. The
// type pointer can be dereferenced because addType() lists an id only after finding its
// definition. The id lists double as the keys, so the objects must be made in the same order.
TestObject metaDictionaryOf(const DictionaryUse& used) {
    std::vector<TestObject> classes, types;
    for (const auto& id : used.classes)
        classes.push_back(classDefinition(entry(id), used));
    for (const auto& id : used.types)
        types.push_back(typeDefinition(*Definitions::type(id)));
    TestObject meta(metaClass(0x25));
    meta.keyedSet(metaDictionaryClassDefinitions, classes, FixtureMetaDictionary::metaIdentification, used.classes,
                  "ClassDefinitions");
    meta.keyedSet(pid::metaDictionaryTypeDefinitions, types, FixtureMetaDictionary::metaIdentification, used.types,
                  "TypeDefinitions");
    return meta;
}

TestObject dataDefinition(const AUID& id, const std::string& name, const std::string& description) {
    TestObject def(aafClass(0x1B));
    const auto bytes = id.bytesLE();
    def.raw(pid::definitionObjectIdentification, 0x82, Bytes(bytes.begin(), bytes.end()));
    def.string(definitionDescription, description);
    def.string(pid::definitionObjectName, name);
    return def;
}

// A transition's dissolve: two inputs, sound.
TestObject operationDefinition(const AUID& id, const std::string& name) {
    TestObject def(aafClass(0x1C));
    def.raw(pid::definitionObjectIdentification, 0x82, storedID(id));
    def.string(pid::definitionObjectName, name);
    // The target is found by its id among the data definitions, so dictionary() has to keep the
    // sound definition for this reference to resolve.
    def.weakRef(operationDefinitionDataDefinition, AAFWellKnownIDs::dataDefSound,
                FixtureMetaDictionary::dataDefinitionsTag, FixtureMetaDictionary::definitionIdentification);
    def.integer(operationDefinitionNumberInputs, 2, 4);
    return def;
}

} // namespace

// The dictionary's own objects use classes, properties and types too: it is made again until it
// describes itself as well as the header.
TestObject FixtureMetaDictionary::metaDictionary(const TestNode& header) {
    DictionaryUse used;
    // Listed before the header's classes, so the meta dictionary's own class comes first.
    used.addClass(metaClass(0x25));
    used.add(header);
    // The first round describes the header, but its result stores class, property and type
    // definitions that need describing as well. Walking that result into a copy of `used` shows
    // what is lacking. The loop ends because `used` only grows and the tables it draws from are
    // finite.
    for (;;) {
        TestObject meta = metaDictionaryOf(used);
        DictionaryUse more = used;
        more.add(meta.node("MetaDictionary"));
        if (more == used) return meta;
        used = std::move(more);
    }
}

// The objects and the ids after them are parallel lists: a definition added to one needs its id at
// the same place in the other. metaDictionary() learns of these classes by walking the header, so
// this dictionary must be under the header before that call.
TestObject FixtureMetaDictionary::dictionary() {
    TestObject dictionary(aafClass(0x22));
    dictionary.keyedSet(dictionaryDataDefinitions,
                        {dataDefinition(AAFWellKnownIDs::dataDefSound, "DataDef_Sound", "Sound data"),
                         dataDefinition(AAFWellKnownIDs::dataDefTimecode, "DataDef_Timecode", "Timecode data"),
                         dataDefinition(AAFWellKnownIDs::dataDefDescriptiveMetadata, "DataDef_DescriptiveMetadata",
                                        "Descriptive metadata")},
                        definitionIdentification,
                        {AAFWellKnownIDs::dataDefSound, AAFWellKnownIDs::dataDefTimecode,
                         AAFWellKnownIDs::dataDefDescriptiveMetadata},
                        "DataDefinitions");
    dictionary.keyedSet(pid::dictionaryOperationDefinitions, {operationDefinition(monoAudioDissolve(), "Mono Audio Dissolve")},
                        definitionIdentification, {monoAudioDissolve()}, "OperationDefinitions");
    return dictionary;
}

AUID FixtureMetaDictionary::monoAudioDissolve() {
    return *AUID::fromHex("0c3bea41-fc05-11d2-8a29-0050040ef7d2");
}

// The position of a path is the tag that refers to it, so the order must match the constants:
// class definitions 0, data definitions 1, type definitions 2, operation definitions 3.
Bytes FixtureMetaDictionary::referencedProperties() {
    // Each path: the properties from the root to the collection, ended by 0.
    const std::vector<std::vector<std::uint16_t>> paths = {
        {pid::rootMetaDictionary, metaDictionaryClassDefinitions},
        {pid::rootHeader, pid::headerDictionary, dictionaryDataDefinitions},
        {pid::rootMetaDictionary, pid::metaDictionaryTypeDefinitions},
        {pid::rootHeader, pid::headerDictionary, pid::dictionaryOperationDefinitions}};
    std::vector<std::uint16_t> flat;
    for (const auto& path : paths) {
        flat.insert(flat.end(), path.begin(), path.end());
        flat.push_back(0);
    }
    // After the lead byte come the number of paths in 2 bytes and the number of ids in 4, then
    // each id in 2. The id count includes the closing zeros: 3 + 4 + 3 + 4 = 14, so the stream is
    // 1 + 2 + 4 + 28 = 35 bytes.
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

// Made once from classTable(), in its order. Roots are paired with themselves, so a caller
// climbing the hierarchy must stop when both ids are equal.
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
