#pragma once
// A file path held once by all its copies (kadro::Shared), read as a std::filesystem::path.
#include "KadroShared/Core/Utils/Shared.h"

#include <filesystem>
#include <string>

namespace kadro {

class SharedPath : public Shared<std::filesystem::path, SharedPath> {
public:
    using Shared::Shared;

    // What std::filesystem::path reads, for code that read the field when it was one.
    std::string string() const { return get().string(); }
    std::filesystem::path filename() const { return get().filename(); }
};

} // namespace kadro
