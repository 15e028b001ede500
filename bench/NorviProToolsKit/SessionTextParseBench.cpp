// Parsing the largest session-info text export, by both readers, beside only reading the same file.
#include "NorviProToolsKit/SessionText/ProToolsSessionInfoParser.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "KadroShared/Core/Utils/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include "KadroShared/Testing/BuildPaths.h"

namespace {

const std::filesystem::path largestText =
    std::filesystem::path(kadro::testing::build::corpusDir) / "session-text/dawfilekit" /
    "SessionText_FPPFinal_23-976fps_DefaultExportOptions_PT2020.3.txt";

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool skipWithoutCorpus(benchmark::State& state) {
    if (std::filesystem::exists(largestText)) return false;
    state.SkipWithError("corpus not found (../shared/corpus); skipping");
    return true;
}

void BM_ReadSessionText(benchmark::State& state) {
    if (skipWithoutCorpus(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(readText(largestText));
}

void BM_ParseSessionText(benchmark::State& state) {
    if (skipWithoutCorpus(state)) return;
    kadro::LogChannel::setSystemLogLevel(kadro::LogChannel::Level::fault);
    const auto noFile = [](const std::string&) { return false; };
    for (auto _ : state) {
        const auto text = readText(largestText);
        benchmark::DoNotOptimize(norvi::protools::SessionTextParser::parse(text, {}, noFile));
    }
}

// The arrangement reader; its file lookups find nothing, so each distinct file costs its failed search.
void BM_ParseSessionArrangement(benchmark::State& state) {
    if (skipWithoutCorpus(state)) return;
    kadro::LogChannel::setSystemLogLevel(kadro::LogChannel::Level::fault);
    for (auto _ : state) {
        const auto text = readText(largestText);
        benchmark::DoNotOptimize(
            norvi::protools::ProToolsSessionInfoParser::parse(text, "/nowhere/Audio Files"));
    }
}

} // namespace

BENCHMARK(BM_ReadSessionText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseSessionText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseSessionArrangement)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
