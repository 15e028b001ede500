#include "NorviQuillonKit/Quillon/PanelCallbacks.h"

#include "NorviQuillonKit/Quillon/PanelDragPayloadBridge.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"

namespace quillon {

namespace {

std::optional<std::uint32_t> number(const PanelHostDictionary& dictionary, const std::string& key) {
    const auto it = dictionary.find(key);
    if (it == dictionary.end()) return std::nullopt;
    if (const auto* integer = std::get_if<std::int64_t>(&it->second))
        return static_cast<std::uint32_t>(*integer);
    if (const auto* real = std::get_if<double>(&it->second))
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(*real));
    return std::nullopt;
}

std::string text(const PanelHostDictionary& dictionary, const std::string& key) {
    const auto it = dictionary.find(key);
    if (it == dictionary.end()) return {};
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string();
}

} // namespace

PanelCallbacks::PanelCallbacks(PanelHostDictionary dictionary)
    : dictionary_(std::move(dictionary)), instanceID_(number(dictionary_, "instanceID").value_or(0xFFFFFFFF)),
      panelType_(text(dictionary_, "panelType")), identityName_(text(dictionary_, "identityName")),
      identityProductID_(number(dictionary_, "identityProductID").value_or(0)) {}

PanelContext PanelCallbacks::context(std::shared_ptr<PanelTaskHandler> taskHandler) const {
    return {instanceID_, [callbacks = *this](const std::string& line) { callbacks.log(line); },
            [callbacks = *this](const PanelDragClip& clip) { return callbacks.makeDragPayload(clip); },
            std::move(taskHandler)};
}

const PanelHostFunction* PanelCallbacks::block(const std::string& key) const {
    const auto it = dictionary_.find(key);
    if (it == dictionary_.end()) return nullptr;
    const auto* function = std::get_if<PanelHostFunction>(&it->second);
    return function && *function ? function : nullptr;
}

void PanelCallbacks::log(const std::string& line) const {
    if (const auto* host = block("log")) (*host)(line);
}

std::optional<std::string> PanelCallbacks::makeDragPayload(const PanelDragClip& clip) const {
    try {
        const PanelDragDescriptor descriptor(clip, instanceID_);
        const auto entryPoint = PanelDragPayloadBridge::resolvedEntryPoint();
        if (!entryPoint) return std::nullopt;
        return PanelDragPayloadBridge::payload(descriptor, entryPoint);
    } catch (const QuillonError& e) {
        if (!e.isDragRefusal()) throw;
        log("drag payload refused: PanelDragValidationError");
        return std::nullopt;
    }
}

} // namespace quillon
