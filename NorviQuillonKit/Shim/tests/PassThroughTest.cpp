#include "NorviQuillonKit/Shim/Effect/QuillonAlgorithm.h"
#include "NorviQuillonKit/Shim/Effect/Quillon_Parameters.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using namespace kadro::shim;

namespace {

// Three channels of one instance; the third must stay as it was.
struct Block {
    std::vector<std::vector<float>> in, out;
    std::array<float*, 3> inPointers{}, outPointers{};
    int32_t length;
    uint32_t privateBytes = 0xA5A5A5A5;
    SQuillon_Alg_Context context{};

    explicit Block(int32_t n, int32_t samples = 8) : in(3, std::vector<float>(samples)), out(3, std::vector<float>(samples, -9.f)), length(n) {
        for (int c = 0; c < 3; ++c) {
            for (int i = 0; i < samples; ++i) in[c][i] = float(c * 100 + i) + 0.25f;
            inPointers[c] = in[c].data();
            outPointers[c] = out[c].data();
        }
        context = {inPointers.data(), outPointers.data(), &length, &privateBytes};
    }
    void process() {
        void* instances[] = {&context};
        Quillon_AlgorithmProcessFunction(instances, instances + 1);
    }
};

}  // namespace

TEST(PassThrough, CopiesTwoChannelsOfEachInstance) {
    Block a(8), b(5);
    void* instances[] = {&a.context, nullptr, &b.context};
    Quillon_AlgorithmProcessFunction(instances, instances + 3);
    EXPECT_EQ(a.out[0], a.in[0]);
    EXPECT_EQ(a.out[1], a.in[1]);
    EXPECT_EQ(a.out[2], std::vector<float>(8, -9.f));
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(std::vector<float>(b.out[c].begin(), b.out[c].begin() + 5),
                  std::vector<float>(b.in[c].begin(), b.in[c].begin() + 5));
        EXPECT_EQ(b.out[c][5], -9.f);
    }
    EXPECT_EQ(a.privateBytes, 0xA5A5A5A5u);
}

TEST(PassThrough, InPlaceKeepsTheSamples) {
    Block block(8);
    const auto before = block.in;
    block.outPointers = block.inPointers;
    block.process();
    EXPECT_EQ(block.in, before);
}

TEST(PassThrough, LengthsBelowOneWriteNothing) {
    for (int32_t n : {0, -1, -4096}) {
        SCOPED_TRACE(n);
        Block block(n);
        block.process();
        EXPECT_EQ(block.out, std::vector<std::vector<float>>(3, std::vector<float>(8, -9.f)));
    }
}

TEST(PassThrough, EmptyAndNullInstanceLists) {
    void* instances[] = {nullptr, nullptr};
    Quillon_AlgorithmProcessFunction(instances, instances + 2);
    Quillon_AlgorithmProcessFunction(instances, instances);
}

TEST(MasterBypass, OneDiscreteAutomatableBool) {
    std::unique_ptr<HostEffectParameters> parameters(static_cast<HostEffectParameters*>(Quillon_Parameters::Create()));
    ASSERT_NE(parameters, nullptr);
    ASSERT_EQ(parameters->EffectInit(), 0);
    ASSERT_EQ(parameters->parameters().size(), 1u);
    const HostBoolParameter* bypass = parameters->parameter("MasterBypassID");
    ASSERT_NE(bypass, nullptr);
    EXPECT_EQ(bypass->name, "Master Bypass");
    EXPECT_FALSE(bypass->defaultValue);
    EXPECT_FALSE(bypass->value);
    EXPECT_TRUE(bypass->automatable);
    EXPECT_EQ(bypass->numberOfSteps, 2);
    EXPECT_EQ(bypass->type, 0);
}

TEST(MasterBypass, ShowsItsTextsAndChangesNoSample) {
    std::unique_ptr<HostEffectParameters> parameters(static_cast<HostEffectParameters*>(Quillon_Parameters::Create()));
    ASSERT_EQ(parameters->EffectInit(), 0);
    HostBoolParameter* bypass = parameters->parameter("MasterBypassID");
    for (bool value : {false, true}) {
        bypass->value = value;
        EXPECT_EQ(bypass->valueText(), value ? "on" : "bypass");
        Block block(8);
        block.process();
        EXPECT_EQ(block.out[0], block.in[0]);
        EXPECT_EQ(block.out[1], block.in[1]);
    }
}
