#include "NorviQuillonKit/Quillon/PanelDragPayloadBridge.h"

#include "NorviQuillonKit/Quillon/PanelBundleContext.h"

#include <cstdlib>
#include <dlfcn.h>
#include <memory>

namespace quillon {

QuillonCopyDragPayloadV1Fn PanelDragPayloadBridge::resolvedEntryPoint() {
    static const QuillonCopyDragPayloadV1Fn entryPoint = lookUp(PanelBundleContext::pluginBundle());
    return entryPoint;
}

QuillonCopyDragPayloadV1Fn PanelDragPayloadBridge::lookUp(const std::optional<PanelPluginBundle>& bundle) {
    if (const auto executable = bundle ? bundle->executablePath() : std::nullopt) {
        // Only an image that is loaded already; the handle stays open.
        if (void* image = ::dlopen(executable->c_str(), RTLD_NOLOAD | RTLD_NOW))
            if (void* symbol = ::dlsym(image, symbolName))
                return reinterpret_cast<QuillonCopyDragPayloadV1Fn>(symbol);
    }
    return reinterpret_cast<QuillonCopyDragPayloadV1Fn>(::dlsym(RTLD_DEFAULT, symbolName));
}

std::optional<std::string> PanelDragPayloadBridge::payload(const PanelDragDescriptor& d,
                                                           QuillonCopyDragPayloadV1Fn entryPoint) {
    if (!entryPoint) return std::nullopt;
    std::unique_ptr<char, decltype(&std::free)> text(
        entryPoint(static_cast<std::uint32_t>(d.kind), d.stemFormat, d.sampleRate, d.duration,
                   d.durationUnitArgument(), d.tempo, d.filePath.c_str(), d.clipName.c_str(), d.instanceID),
        &std::free);
    if (!text) return std::nullopt;
    return std::string(text.get());
}

} // namespace quillon
