// Parsing the largest session-info text export, by both readers, beside only reading the same file
// into a buffer that is kept from one pass to the next. The copy benchmarks read the file and copy an
// already parsed result: what making the readers' records alone costs, with no parsing at all.
#include "NorviProToolsKit/SessionText/ProToolsSessionInfoParser.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Testing/Corpus.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

const std::filesystem::path largestText = kadro::testing::corpusDir() / "session-text/dawfilekit" /
                                          "SessionText_FPPFinal_23-976fps_DefaultExportOptions_PT2020.3.txt";

// The file's bytes into `text`, whose storage is reused when it is large enough.
void readText(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    text.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
}

bool skipWithoutCorpus(benchmark::State& state) {
    if (std::filesystem::exists(largestText)) return false;
    state.SkipWithError("corpus not found (../shared/corpus); skipping");
    return true;
}

void BM_ReadSessionText(benchmark::State& state) {
    if (skipWithoutCorpus(state)) return;
    std::string text;
    for (auto _ : state) {
        readText(largestText, text);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_ParseSessionText(benchmark::State& state) {
    if (skipWithoutCorpus(state)) return;
    kadro::LogChannel::setSystemLogLevel(kadro::LogChannel::Level::fault);
    const auto noFile = [](const std::string&) { return false; };
    std::string text;
    for (auto _ : state) {
        readText(largestText, text);
        benchmark::DoNotOptimize(norvi::protools::SessionTextParser::parse(text, {}, noFile));
    }
}

// The arrangement reader; its file lookups find nothing, so each distinct file costs its failed search.
void BM_ParseSessionArrangement(benchmark::State& state) {
    if (skipWithoutCorpus(state)) return;
    kadro::LogChannel::setSystemLogLevel(kadro::LogChannel::Level::fault);
    std::string text;
    for (auto _ : state) {
        readText(largestText, text);
        benchmark::DoNotOptimize(
            norvi::protools::ProToolsSessionInfoParser::parse(text, "/nowhere/Audio Files"));
    }
}


// Reading the file, then copying the records `parse` made from it once.
template <class Parse> void copyParsed(benchmark::State& state, Parse parse) {
    if (skipWithoutCorpus(state)) return;
    kadro::LogChannel::setSystemLogLevel(kadro::LogChannel::Level::fault);
    std::string text;
    readText(largestText, text);
    const auto parsed = parse(text);
    for (auto _ : state) {
        readText(largestText, text);
        auto copy = parsed;
        benchmark::DoNotOptimize(copy);
    }
}

void BM_CopyParsedSessionText(benchmark::State& state) {
    copyParsed(state, [](const std::string& text) {
        return norvi::protools::SessionTextParser::parse(text, {}, [](const std::string&) { return false; });
    });
}

void BM_CopyParsedSessionArrangement(benchmark::State& state) {
    copyParsed(state, [](const std::string& text) {
        return norvi::protools::ProToolsSessionInfoParser::parse(text, "/nowhere/Audio Files");
    });
}

} // namespace

BENCHMARK(BM_ReadSessionText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseSessionText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseSessionArrangement)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyParsedSessionText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyParsedSessionArrangement)->Unit(benchmark::kMicrosecond);

using kadro::bench::Ratio;

int main(int argc, char** argv) {
    return kadro::bench::runWithRatios(
        argc, argv,
        {Ratio::described("session text records copied", "BM_CopyParsedSessionText", "BM_ReadSessionText",
                          "reading the file"),
         Ratio::described("session arrangement records copied", "BM_CopyParsedSessionArrangement",
                          "BM_ReadSessionText", "reading the file"),
         Ratio::described("session arrangement parse", "BM_ParseSessionArrangement", "BM_ReadSessionText",
                          "reading the file"),
         Ratio::described("session text parse", "BM_ParseSessionText", "BM_ReadSessionText",
                          "reading the file")});
}
