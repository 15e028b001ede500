#pragma once
// The engine benchmarks' player: it takes the lanes and gains and plays nothing, so that the engine's
// own cost is measured. Also the tone file the lanes play.
#include "NorviEditorEngine/Core/Protocols/MultiTrackPlaying.h"

#include <filesystem>
#include <sndfile.h>
#include <stdexcept>
#include <vector>

namespace norvi::editor::bench {

class QuietPlayer final : public MultiTrackPlaying {
public:
    bool isPlaying() const override { return false; }
    double currentTime() const override { return 0; }
    void setTracks(const std::vector<Track>& tracks) override { lanes = tracks.size(); }
    void setGains(const std::unordered_map<kadro::Uuid, float>& gains) override { pushed = gains.size(); }
    void play() override {}
    void pause() override {}
    void stop() override {}
    void seek(double) override {}
    void setOutputDevice(const std::optional<std::string>&) override {}
    std::size_t lanes = 0;
    std::size_t pushed = 0;
};

// `seconds` of a mono 48 kHz square tone at 0.5.
inline void writeTone(const std::filesystem::path& file, double seconds) {
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    std::vector<float> samples(std::size_t(48000 * seconds));
    for (std::size_t k = 0; k < samples.size(); ++k)
        samples[k] = k % 2 ? -0.5f : 0.5f;
    SNDFILE* handle = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!handle) throw std::runtime_error("cannot write " + file.string());
    sf_writef_float(handle, samples.data(), sf_count_t(samples.size()));
    sf_close(handle);
}

} // namespace norvi::editor::bench
