// The host's drag payload for a clip the panel drags out, exported under its plain name: the panel
// library finds it in the loaded plug-in.
#include "NorviQuillonKit/Quillon/QuillonABI.h"
#include "NorviQuillonKit/Shim/Host/HostDropData.h"
#include "NorviQuillonKit/Shim/Log/ShimLog.h"
#include "NorviQuillonKit/Shim/Tasks/TaskText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <typeinfo>

namespace kadro::shim {

namespace {

bool isText(const char* text) {
    // Null has to be ruled out before strlen reads the text.
    return text && *text && QuillonTask::IsValidUTF8(text, std::strlen(text));
}

// The drop data, or none after logging why the request is refused.
std::optional<HostDropData> dropData(uint32_t kind, uint32_t stemFormat, uint32_t sampleRate, double duration,
                                     uint32_t durationUnit, double tempo, const char* filePath, const char* clipName,
                                     uint32_t instanceID) {
    const auto refuse = [](const std::string& text) -> std::optional<HostDropData> {
        bridgeLog().error("{}", text);
        return std::nullopt;
    };
    if (!isText(filePath) || !isText(clipName))
        return refuse("dragPayload: filePath and clipName must be non-empty UTF-8");
    // Written as !(duration > 0) so that NaN, which fails the comparison, is refused along with
    // zero and negative values; isfinite then stops positive infinity.
    if (sampleRate == 0 || !(duration > 0) || !std::isfinite(duration))
        return refuse("dragPayload: sampleRate and duration must be positive");
    if (stemFormat == kHostStemFormatNone) return refuse("dragPayload: AAX_eStemFormat_None cannot describe a clip");
    if (instanceID == 0xFFFFFFFF) return refuse("dragPayload: the instance id is the AAX undefined sentinel");
    // Kind 1 ignores durationUnit and tempo, so their values do not matter there; kind 2 has both
    // checked below.
    if (kind == 1) return HostDropDataAudio{stemFormat, sampleRate, duration, filePath, clipName, instanceID};
    if (kind != 2) return refuse("dragPayload: unknown drag kind " + std::to_string(kind));
    if (durationUnit != 1 && durationUnit != 2)
        return refuse("dragPayload: unknown duration unit " + std::to_string(durationUnit));
    if (!(tempo > 0) || !std::isfinite(tempo)) return refuse("dragPayload: a tempo payload needs a positive tempo");
    // Fields are filled by position, and tempo comes before duration here, the reverse of the
    // parameter order. Both are doubles, so swapping them would still compile. The cast is reached
    // only with unit 1 or 2.
    return HostDropDataAudioWithTempo{stemFormat, sampleRate, tempo, duration,
                                      static_cast<HostDurationType>(durationUnit), filePath, clipName, instanceID};
}

// Validates the request, lets the host build the payload, then checks that result before copying
// it. A refusal at any of these steps returns null, with the reason only in the log.
char* copyPayload(uint32_t kind, uint32_t stemFormat, uint32_t sampleRate, double duration, uint32_t durationUnit,
                  double tempo, const char* filePath, const char* clipName, uint32_t instanceID) {
    const auto data =
        dropData(kind, stemFormat, sampleRate, duration, durationUnit, tempo, filePath, clipName, instanceID);
    if (!data) return nullptr;
    const std::string payload = GetDragAndDropPayload(*data);
    if (payload.empty()) {
        bridgeLog().error("dragPayload: the SDK rejected the drop data");
        return nullptr;
    }
    // strdup stops at the first NUL, so a payload of five bytes with a NUL in third place would
    // arrive as two. Such a payload is refused, not cut short.
    if (!QuillonTask::IsValidUTF8(payload) || payload.find('\0') != std::string::npos) {
        bridgeLog().error("dragPayload: the SDK payload is not valid UTF-8");
        return nullptr;
    }
    return strdup(payload.c_str());
}

}  // namespace

}  // namespace kadro::shim

// Returns a malloc'ed string that the caller must release with free, or null. C linkage keeps the
// name unmangled and default visibility keeps it in the dynamic symbol table, both needed for a
// lookup by plain name. An exception must not cross this C boundary, so both handlers log it and
// fall through to null.
extern "C" __attribute__((visibility("default"))) char* QuillonBridge_CopyDragPayloadV1(
    uint32_t kind, uint32_t stemFormat, uint32_t sampleRate, double duration, uint32_t durationUnit, double tempo,
    const char* filePath, const char* clipName, uint32_t instanceID) {
    using kadro::shim::bridgeLog;
    try {
        return kadro::shim::copyPayload(kind, stemFormat, sampleRate, duration, durationUnit, tempo, filePath,
                                        clipName, instanceID);
    } catch (const std::exception& e) {
        bridgeLog().error("dragPayload: raised {}: {}", typeid(e).name(), e.what());
    } catch (...) {
        bridgeLog().error("dragPayload: raised an exception that is not a standard exception");
    }
    return nullptr;
}
