#pragma once
// A fuzzer's own seeds, made by the code under test: run with KADRO_FUZZ_SEEDS set to a folder, the
// fuzzer writes them there (one file per seed) from LLVMFuzzerInitialize and ends instead of fuzzing.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kadro::testing {

struct FuzzSeed {
    std::string name;
    std::vector<std::uint8_t> bytes;

    static FuzzSeed text(std::string name, const std::string& text) {
        return {std::move(name), std::vector<std::uint8_t>(text.begin(), text.end())};
    }
};

class FuzzSeeds {
public:
    using Maker = std::function<std::vector<FuzzSeed>()>;

    // Writes `make()`'s seeds and exits when KADRO_FUZZ_SEEDS names a folder; does nothing otherwise.
    static void writeIfAsked(const Maker& make) {
        const char* folder = std::getenv("KADRO_FUZZ_SEEDS");
        if (!folder || !*folder) return;
        std::filesystem::create_directories(folder);
        for (const auto& seed : make()) {
            std::ofstream out(std::filesystem::path(folder) / seed.name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
            if (!out) std::exit(1);
        }
        std::exit(0);
    }
};

} // namespace kadro::testing
