#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace norvi::protools {

// RenameTargetTrack.
struct BodyRenameTargetTrack {
    std::string current_name;
    std::string new_name;
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodyRenameTargetTrack& b) {
    e("current_name", b.current_name);
    e("new_name", b.new_name);
}

} // namespace norvi::protools
