#pragma once
// The baseline the corpus benchmarks are measured against: every file's bytes read into memory
// once, with one read per file, into one page-aligned buffer kept from file to file (a buffer a few
// bytes past a page boundary, as the allocator places a large one, copies several times slower).
// It runs in the same program as the work measured against it.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace morvane::bench {

inline void readFileBytes(benchmark::State& state, const std::vector<std::filesystem::path>& files) {
    if (files.empty()) state.SkipWithError("corpus not found");
    constexpr std::size_t page = 4096;
    std::unique_ptr<char, decltype(&std::free)> content(nullptr, &std::free);
    std::size_t capacity = 0;
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary | std::ios::ate);
            if (!in) continue; // gone since the folder was listed
            const auto size = static_cast<std::size_t>(in.tellg());
            if (size > capacity) {
                capacity = (size + page - 1) / page * page;
                content.reset(static_cast<char*>(std::aligned_alloc(page, capacity)));
            }
            in.seekg(0);
            in.read(content.get(), static_cast<std::streamsize>(size));
            bytes += static_cast<std::size_t>(in.gcount());
            benchmark::DoNotOptimize(content.get());
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

} // namespace morvane::bench
