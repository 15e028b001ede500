// libFuzzer target: a media file that an AAF links to, as the extraction reads it: opened and its
// kind and rate read from its head, then probed and cut as integer PCM when it is such a file. A
// file that is not its to read is refused without an error; a cut may only fail with the cutter's
// own errors. A crash, a hang or an out-of-bounds read is a finding. Seeds: the corpus's WAV and
// AIFF files and small files of each kind that ffmpeg makes.
#include "Morvane/Extraction/LinkedMediaFile.h"
#include "Morvane/Extraction/PCMFileCutter.h"

#include "KadroShared/Testing/FuzzInputFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace {

using morvane::PCMFileCutter;

void cut(const std::filesystem::path& file, const PCMFileCutter::Layout& layout, std::int64_t start,
         std::int64_t end, const std::filesystem::path& output) {
    try {
        PCMFileCutter::cut(file, layout, output, start, end);
    } catch (const std::invalid_argument&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kadro::testing::FuzzInputFile input("linked.media");
    const auto& file = input.write(data, size);
    if (const auto media = morvane::LinkedMediaFile::open(file)) {
        (void)media->kind();
        (void)media->sampleRate();
    }
    const auto layout = PCMFileCutter::probe(file);
    if (!layout) return 0;
    const auto output = input.folder() / "cut.wav";
    cut(file, *layout, 0, std::min<std::int64_t>(layout->frameCount, 4096), output);
    cut(file, *layout, std::max<std::int64_t>(layout->frameCount - 16, 0), layout->frameCount + 16, output);
    return 0;
}
