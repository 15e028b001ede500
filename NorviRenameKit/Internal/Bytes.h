#pragma once
#include "KadroShared/Core/Utils/Bytes.h"

#include <memory>

namespace norvi::rename {

using kadro::Bytes;
// An immutable buffer shared between the knowledge bases that read it.
using SharedBytes = std::shared_ptr<const Bytes>;

} // namespace norvi::rename
