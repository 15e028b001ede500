// libFuzzer target: the WAV sample reader on a whole file held in memory, opened and decoded to the
// end. A file it cannot decode may only raise its read error; a crash, a hang, memory out of
// proportion to the file or an out-of-bounds read is a finding. Seeds: the corpus's WAV files.
#include "Morvane/Extraction/WAVSampleReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const morvane::WAVSampleReader reader(std::vector<std::uint8_t>(data, data + size), "fuzz.wav");
        (void)reader.readAll();
        (void)reader.read(reader.frameCount() / 2, 64);
    } catch (const morvane::ExtractionError&) {
    }
    return 0;
}
