#pragma once
#include "NorviQuillonKit/Quillon/QuillonABI.h"

#include <cstdint>

namespace quillon {

// The two functions of the plug-in's sink table that an accepted task uses, copied out of the table.
struct PanelTaskSink {
    void (*reportProgress)(std::uint64_t token, double fraction) = nullptr; // may be null
    void (*complete)(std::uint64_t token, const QuillonTaskCompletionV1* completion) = nullptr;
};

} // namespace quillon
