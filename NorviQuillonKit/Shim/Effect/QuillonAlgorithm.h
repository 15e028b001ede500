#pragma once

#include <cstdint>

namespace kadro::shim {

// One instance's context, one pointer-sized slot per field index.
struct SQuillon_Alg_Context {
    float* const* inputs;        // 0: input channel buffers
    float* const* outputs;       // 1: output channel buffers
    const int32_t* bufferLength; // 2: samples in this block
    void* privateData;           // 3: 4 bytes nobody reads
};

// Copies channels 0 and 1 of each instance's input to its output; in place is allowed.
void Quillon_AlgorithmProcessFunction(void* const* begin, void* const* end);

}  // namespace kadro::shim
