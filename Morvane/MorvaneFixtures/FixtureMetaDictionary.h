#pragma once
// What an AAF file carries beside its objects: the meta dictionary defining every class its objects
// use (with each class's ancestors), every property they store (under the class that defines it) and
// every type those need, the header's dictionary of the data and operation definitions objects point at, and the
// root's "referenced properties" stream that weak references index into.
#include "Morvane/MorvaneFixtures/ObjectModelTestTree.h"
#include <array>
#include <cstdint>
#include <vector>

namespace morvane::fixtures {

struct FixtureMetaDictionary {
    // Weak-reference tags: the place of each target collection in "referenced properties".
    static constexpr std::uint16_t classDefinitionsTag = 0;
    static constexpr std::uint16_t dataDefinitionsTag = 1;
    static constexpr std::uint16_t typeDefinitionsTag = 2;
    static constexpr std::uint16_t operationDefinitionsTag = 3;
    static constexpr std::uint16_t metaIdentification = 0x0005;
    static constexpr std::uint16_t definitionIdentification = 0x1B01;

    // The meta dictionary for a file whose header storage is `header`.
    static testing::TestObject metaDictionary(const testing::TestNode& header);
    // The header's dictionary: the sound, timecode and marker data definitions, and the dissolve that transitions use.
    static testing::TestObject dictionary();
    // The operation definition of a mono audio dissolve, as the dictionary holds it.
    static AUID monoAudioDissolve();
    // The root's "referenced properties" stream for the four tags above.
    static Bytes referencedProperties();
    // The root entry's class id, as stored.
    static std::array<std::uint8_t, 16> rootClass();
    // Every class a fixture may use, with its parent: the built-in hierarchy of the format.
    static const std::vector<std::pair<AUID, AUID>>& classParents();
};

} // namespace morvane::fixtures
