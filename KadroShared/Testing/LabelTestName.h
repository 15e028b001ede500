#pragma once
// A parameterised test's name made from its parameter's `label`: each character that is not a letter or
// a digit becomes '_'.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace kadro::testing {

struct LabelTestName {
    template <class Param> std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        std::string name;
        for (const char c : info.param.label)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    }
};

} // namespace kadro::testing
