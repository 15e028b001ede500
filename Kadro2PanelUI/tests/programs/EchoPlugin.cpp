// A stand-in plug-in for the tests: its payload function answers its nine arguments as JSON, in
// order, or null for a clip named "refuse".
#include "NorviQuillonKit/Quillon/QuillonABI.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>

extern "C" char* QuillonBridge_CopyDragPayloadV1(uint32_t kind, uint32_t stemFormat, uint32_t sampleRate,
                                                 double duration, uint32_t durationUnit, double tempo,
                                                 const char* filePath, const char* clipName,
                                                 uint32_t instanceID) {
    if (!filePath || !clipName || std::strcmp(clipName, "refuse") == 0) return nullptr;
    const auto text = nlohmann::json::array({kind, stemFormat, sampleRate, duration, durationUnit, tempo,
                                             std::string(filePath), std::string(clipName), instanceID})
                          .dump();
    return strdup(text.c_str());
}
