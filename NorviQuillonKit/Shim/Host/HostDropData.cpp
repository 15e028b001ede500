/*
 * Turns a dragged clip into payload text, either through a replacement function held in an atomic
 * pointer or as a JSON record. Both clip types share the common fields, and the record's kind
 * tells them apart.
 */
#include "NorviQuillonKit/Shim/Host/HostDropData.h"

#include <nlohmann/json.hpp>

#include <atomic>

namespace kadro::shim {

namespace {

std::string recordAsJSON(const HostDropData& data) {
    // One generic lambda serves both alternatives because it reads only fields they share; the
    // tempo fields are added below.
    nlohmann::json record = std::visit(
        [](const auto& d) {
            return nlohmann::json{{"stemFormat", d.stemFormat}, {"sampleRate", d.sampleRate},
                                  {"duration", d.duration},     {"filePath", d.filePath},
                                  {"clipName", d.clipName},     {"instanceID", d.instanceID}};
        },
        data);
    if (const auto* tempo = std::get_if<HostDropDataAudioWithTempo>(&data)) {
        record["tempo"] = tempo->tempo;
        record["durationType"] = static_cast<uint32_t>(tempo->durationType);
        record["kind"] = "audioWithTempo";
    } else {
        record["kind"] = "audio";
    }
    return record.dump();
}

std::atomic<HostDragAndDropPayloadFn> payloadFunction{nullptr};

}  // namespace

std::string GetDragAndDropPayload(const HostDropData& data) {
    // Loaded once, so a concurrent reset to null cannot fall between the test and the call.
    if (HostDragAndDropPayloadFn replaced = payloadFunction.load()) return replaced(data);
    return recordAsJSON(data);
}

void setDragAndDropPayloadFunction(HostDragAndDropPayloadFn fn) { payloadFunction.store(fn); }

}  // namespace kadro::shim
