#pragma once
// Small AAF files for the extraction tests: source mobs with descriptors and locators, and
// essence-data objects, built as real compound-file images.
#include "Morvane/Domain/AAFClipParser.h"
#include "KadroShared/Core/Utils/ByteOrder.h"
#include "Morvane/MorvaneFixtures/ObjectModelTestTree.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"

#include <optional>
#include <string>
#include <vector>

namespace morvane::testing {

// A 32-byte mob ID whose text ends in the 8 hexadecimal digits of `tail`.
inline Bytes extractionMobID(std::uint32_t tail) {
    Bytes id(32, 0);
    id[0] = 0x06, id[1] = 0x0a;
    kadro::storeBE(id.data() + 28, tail);
    return id;
}
inline std::string extractionMobText(std::uint32_t tail) { return AAFClipParser::mobIDString(extractionMobID(tail)); }

// A source mob whose descriptor carries what is given: rate bytes, bits, channels, locator texts.
inline TestObject sourceMob(std::uint32_t tail, std::optional<Bytes> rate, std::optional<std::int64_t> bits,
                            std::optional<std::int64_t> channels, const std::vector<std::string>& locators = {}) {
    TestObject descriptor(aafClass(0x48));
    if (rate) descriptor.raw(0x3D03, 0x82, *rate);
    if (bits) descriptor.integer(0x3D01, *bits, 4);
    if (channels) descriptor.integer(0x3D07, *channels, 4);
    if (!locators.empty()) {
        std::vector<TestObject> objects;
        for (const auto& text : locators) objects.push_back(std::move(TestObject(aafClass(0x32)).string(0x4001, text)));
        descriptor.collection(0x2F01, objects, false, "Locators");
    }
    TestObject mob(AAFWellKnownIDs::sourceMob);
    mob.raw(pid::mobMobID, 0x82, extractionMobID(tail));
    mob.strong(pid::sourceMobEssenceDescription, descriptor, "Descriptor");
    return mob;
}
inline TestObject linkedMob(std::uint32_t tail, const std::vector<std::string>& locators) {
    return sourceMob(tail, std::nullopt, std::nullopt, std::nullopt, locators);
}

// An essence-data object for mob `tail`; without `data` it has no "Data-2702" stream.
inline TestObject essenceData(std::uint32_t tail, std::optional<Bytes> data) {
    TestObject essence(aafClass(0x23));
    essence.raw(pid::essenceDataMobID, 0x82, extractionMobID(tail));
    if (data) essence.extra(streamNode("Data-2702", std::move(*data)));
    return essence;
}

inline TestObject extractionFileRoot(const std::vector<TestObject>& mobs, const std::vector<TestObject>& essences = {}) {
    TestObject content(aafClass(0x18));
    content.collection(pid::contentStorageMobs, mobs, true, "Mobs");
    if (!essences.empty()) content.collection(pid::contentStorageEssenceData, essences, true, "EssenceData");
    TestObject header(aafClass(0x2F));
    header.strong(pid::headerContent, content, "Content");
    return std::move(TestObject().strong(pid::rootHeader, header, "Header"));
}

} // namespace morvane::testing
