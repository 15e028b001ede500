#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace norvi::protools {

// RenameTargetClip; `rename_file` is written also when false.
struct BodyRenameTargetClip {
    std::string clip_name;
    std::string new_name;
    bool rename_file;
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodyRenameTargetClip& b) {
    e("clip_name", b.clip_name);
    e("new_name", b.new_name);
    e("rename_file", b.rename_file);
}

} // namespace norvi::protools
