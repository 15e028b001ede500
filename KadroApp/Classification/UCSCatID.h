#pragma once
// The category ID that opens a sound-library file name in the shared naming scheme
// ("DOORWood_Slam Heavy_JD_Doors Vol 1", "FEETHmn-Gravel_Walk_AB_Foley 2"): a category's capitals and a
// capitalised subcategory, then at least three more blocks split by underscores. Every such category is
// an effect, except those that hold voices, crowds or musical sounds, which say nothing here.
#include <string_view>

namespace kadro {

class UCSCatID {
public:
    // The category part of the name's ID ("DOOR"); empty when the name does not open with one.
    static std::string_view categoryOf(std::string_view clipName);
    // The name opens with the ID of an effects category.
    static bool namesAnEffect(std::string_view clipName);
};

} // namespace kadro
