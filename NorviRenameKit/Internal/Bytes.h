#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace norvi::rename {

using Bytes = std::vector<std::uint8_t>;
// An immutable buffer shared between the knowledge bases that read it.
using SharedBytes = std::shared_ptr<const Bytes>;

} // namespace norvi::rename
