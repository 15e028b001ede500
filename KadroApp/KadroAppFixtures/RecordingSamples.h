#pragma once
// Recordings read for the tests that play real audio through the classifier: any file libsndfile reads.
#include <filesystem>
#include <vector>

namespace kadro::testing {

// The first channel of `file` resampled to `rate` (libsoxr at high quality, as the classifier resamples),
// at most `longestSeconds` of it; throws when the file cannot be read or resampled.
std::vector<float> firstChannelAt(const std::filesystem::path& file, int rate, double longestSeconds);

} // namespace kadro::testing
