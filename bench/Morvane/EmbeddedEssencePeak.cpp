// Peak memory of writing out one large embedded essence stream (256 MiB of raw PCM): the growth of
// the process's peak resident set while the extractor runs, against the stream's size. The file is
// built once; the peak mark is reset (/proc/self/clear_refs) just before each extraction.
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/Extraction/AAFEssenceExtractor.h"
#include "Morvane/MorvaneFixtures/CFBFixtureBuilder.h"
#include "Morvane/MorvaneFixtures/EmbeddedExtractionTestAAF.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace morvane;

namespace {

constexpr std::size_t streamBytes = std::size_t(256) << 20;

// A line "<key>: <n> kB" of /proc/self/status, in bytes.
double statusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) * 1024.0;
    return 0;
}

bool resetPeak() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

// The tree as the fixture builder takes it (4096-byte sectors hold a stream of any size here).
testing::FixtureNode fixtureNode(testing::TestNode node) {
    if (!node.isStorage) return testing::FixtureNode::stream(std::move(node.name), std::move(node.content));
    std::vector<testing::FixtureNode> children;
    for (auto& child : node.children) children.push_back(fixtureNode(std::move(child)));
    return testing::FixtureNode::storage(std::move(node.name), std::move(children));
}

struct LargeFile {
    kadro::testing::ScratchFolder folder;
    fs::path dir = folder.path();
    fs::path aaf = dir / "large.aaf";
    LargeFile() {
        Bytes pcm(streamBytes);
        for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = std::uint8_t(i * 13);
        const auto root = testing::extractionFileRoot({testing::sourceMob(1, testing::rational(48000, 1), 24, 2)},
                                                      {testing::essenceData(1, std::move(pcm))});
        testing::CFBFixtureBuilder builder(12);
        for (auto& node : root.rootChildren()) builder.add(fixtureNode(std::move(node)));
        const auto image = builder.build().image;
        std::ofstream(aaf, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    }
};

void BM_ExtractLargeEmbeddedStream(benchmark::State& state) {
    const LargeFile file;
    const auto aaf = AAFFile(CFBFile::open(file.aaf));
    const AAFEssenceExtractor extractor(aaf.sharedCFB(), file.aaf, file.dir / "out",
                                        FFmpegRunner("/usr/bin/ffmpeg", "/usr/bin/ffprobe"));
    double growth = 0;
    for (auto _ : state) {
        if (!resetPeak()) state.SkipWithError("cannot reset the peak resident set");
        const double before = statusBytes("VmRSS");
        const auto written = extractor.extractEmbedded(aaf);
        growth = std::max(growth, statusBytes("VmHWM") - before);
        if (written.empty() || fs::file_size(written.begin()->second) != streamBytes + 44)
            state.SkipWithError("the essence was not written whole");
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(streamBytes));
    state.counters["stream_MiB"] = double(streamBytes) / (1 << 20);
    state.counters["peak_growth_MiB"] = growth / (1 << 20);
    state.counters["peak_per_stream"] = growth / double(streamBytes);
}

} // namespace

BENCHMARK(BM_ExtractLargeEmbeddedStream)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    return kadro::bench::runWithRatios(
        argc, argv,
        {kadro::bench::Ratio::ofCounter("BM_ExtractLargeEmbeddedStream", "peak_per_stream", "the stream's size in peak memory")});
}
