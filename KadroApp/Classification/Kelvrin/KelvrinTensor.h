#pragma once
// A float32 tensor of a model's input or output, row-major, and the named tensors of one prediction.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace kadro {

struct KelvrinTensor {
    std::vector<std::size_t> shape;
    std::vector<float> values;
};

using KelvrinFeatures = std::map<std::string, KelvrinTensor>;

} // namespace kadro
