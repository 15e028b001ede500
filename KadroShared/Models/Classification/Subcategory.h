/*
 * Declares the entry together with its equality, the coded texts of its reliability and its hash,
 * so that entries can be compared, coded and kept in unordered containers.
 */
#pragma once
// One entry of the subcategory vocabulary.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Classification/ClipCategory.h"

#include <cstddef>
#include <string>

namespace kadro {

struct Subcategory {
    // How dependable the distinction is; carried along, never decided on.
    enum class Reliability { high, mediumHigh, medium, mediumLow };

    // Unique within the catalogue, which aborts on a repeat when it builds its index.
    std::string id;
    std::string name;
    ClipCategory category = ClipCategory::unknown;
    Reliability reliability = Reliability::high;
    bool isNamingCritical = false;

    bool operator==(const Subcategory&) const = default;
};

// Two texts differ from their enumerators: mediumHigh is coded "medHigh" and mediumLow "medLow".
template <> struct EnumTexts<Subcategory::Reliability> {
    static constexpr auto table = textTable<Subcategory::Reliability>({
        {Subcategory::Reliability::high, "high"},
        {Subcategory::Reliability::mediumHigh, "medHigh"},
        {Subcategory::Reliability::medium, "medium"},
        {Subcategory::Reliability::mediumLow, "medLow"},
    });
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Subcategory>& r);

} // namespace kadro

// Has to agree with the equality above: equal entries must give equal hashes.
template <> struct std::hash<kadro::Subcategory> {
    std::size_t operator()(const kadro::Subcategory& s) const noexcept;
};
