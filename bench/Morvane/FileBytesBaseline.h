#pragma once
// The baseline the corpus benchmarks are measured against: every file's bytes read into memory
// once, with one read per file.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <vector>

namespace morvane::bench {

inline void readFileBytes(benchmark::State& state, const std::vector<std::filesystem::path>& files) {
    if (files.empty()) state.SkipWithError("corpus not found");
    std::size_t bytes = 0;
    std::vector<char> content;
    for (auto _ : state)
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary | std::ios::ate);
            if (!in) continue; // gone since the folder was listed
            content.assign(static_cast<std::size_t>(in.tellg()), 0);
            in.seekg(0);
            in.read(content.data(), static_cast<std::streamsize>(content.size()));
            bytes += static_cast<std::size_t>(in.gcount());
            benchmark::DoNotOptimize(content.data());
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

} // namespace morvane::bench
