/*
 * Passes two channels of audio through unchanged for each context pointer from begin up to, but
 * not including, end.
 */
#include "NorviQuillonKit/Shim/Effect/QuillonAlgorithm.h"

namespace kadro::shim {

namespace {
void copyForward(const float* in, float* out, int32_t n) {
    for (int32_t i = 0; i < n; ++i) out[i] = in[i];
}
}  // namespace

void Quillon_AlgorithmProcessFunction(void* const* begin, void* const* end) {
    for (void* const* it = begin; it != end; ++it) {
        const auto* context = static_cast<const SQuillon_Alg_Context*>(*it);
        // A null context or a block length below 1 skips that instance only; later ones are still
        // processed.
        if (!context) continue;
        const int32_t n = *context->bufferLength;
        if (n < 1) continue;
        copyForward(context->inputs[0], context->outputs[0], n);
        copyForward(context->inputs[1], context->outputs[1], n);
    }
}

}  // namespace kadro::shim
