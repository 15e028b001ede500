#include "NorviRenameKit/Internal/Normalizer.h"

#include <gtest/gtest.h>

namespace norvi::rename {
namespace {

std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(NormaliserTest, placeholder) {
    auto r = Normalizer::normalizeBytes("Kick.WAV");
    EXPECT_EQ(r.cleaned, "Kick");
    EXPECT_EQ(text(r.normalized), "Kick");
}

} // namespace
} // namespace norvi::rename
