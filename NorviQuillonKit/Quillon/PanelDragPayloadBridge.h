#pragma once
#include "NorviQuillonKit/Quillon/PanelDragDescriptor.h"
#include "NorviQuillonKit/Quillon/PanelPluginBundle.h"
#include "NorviQuillonKit/Quillon/QuillonABI.h"

#include <optional>
#include <string>

namespace quillon {

// Reaches the plug-in's payload function: found once per process, then called per drag.
class PanelDragPayloadBridge {
public:
    static constexpr const char* symbolName = "QuillonBridge_CopyDragPayloadV1";

    // Looked up on the first call only; absent for good when the plug-in was not found then.
    static QuillonCopyDragPayloadV1Fn resolvedEntryPoint();
    // The lookup itself: in the bundle's executable when it is already loaded, else in every loaded image.
    static QuillonCopyDragPayloadV1Fn lookUp(const std::optional<PanelPluginBundle>& bundle);
    // The payload text, or none when the plug-in refuses.
    static std::optional<std::string> payload(const PanelDragDescriptor& descriptor,
                                              QuillonCopyDragPayloadV1Fn entryPoint);
};

} // namespace quillon
