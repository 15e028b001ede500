#pragma once
// The "manifest.json" of a model folder in our "kelvrin-dense" format, version 1 or 2:
//   {"format": "kelvrin-dense", "version": 1, "role": "frontend" | "body",
//    "input": "waveform", "outputs": ["mel"],
//    "mel": {"sampleRate": 32000, "fftSize": 1024, "hopLength": 320, "bands": 64, "minHz": 0, "maxHz":
//    16000}, "layers": [{"inputs": 64, "outputs": 19, "activation": "linear" | "relu",
//                "file": "dense0.f32", "bytes": 4940, "sha256": "<64 hex digits>"}]}
// A front end has "mel" and no layers; a body has layers (after a mean over the mel frames) and no "mel".
// A layer's file holds outputs x inputs float32 weights (one row per output) and then outputs biases,
// little-endian. Version 2 adds to a body:
//   "pooling": ["mean", "std"]   statistics of each band over the frames, concatenated in this order
//                                 (default ["mean"]); the first layer takes bands x their count
//   "predicts": "labels" | "groups", "groups": ["dialogue", "music", "effects", "silence"]
//                                 a group model's last layer gives one logit per stem, in this order
// and to a front end's "mel":
//   "rangeDb": 80                 each band's energy relative to the window's largest, floored this many
//                                 decibels below it, so that the output does not change with gain
#include "KadroApp/Classification/Kelvrin/KelvrinRules.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct KelvrinManifest {
    static constexpr const char* fileName = "manifest.json";
    static constexpr std::size_t waveformLength = 320000;
    static constexpr int sampleRate = 32000;

    enum class Role { frontEnd, body };

    struct Mel {
        int fftSize = 1024;
        int hopLength = 320;
        int bands = 64;
        double minHz = 0;
        double maxHz = 16000;
        // Version 2: the logarithm is taken relative to the window's largest band energy, and values
        // more than this many decibels below it are raised to that floor.
        std::optional<double> rangeDb;
        // Frames of one 10 s waveform.
        std::size_t frames() const {
            return 1 + (waveformLength - std::size_t(fftSize)) / std::size_t(hopLength);
        }
    };

    struct Layer {
        std::size_t inputs = 0;
        std::size_t outputs = 0;
        bool relu = false;
        std::string file;
        std::uint64_t bytes = 0;
        std::string sha256; // lower-case hex
    };

    // A band's statistic over the frames, as the body pools them: the mean, the standard deviation and
    // the mean absolute change from one frame to the next.
    enum class Pooling { mean, std, delta };

    Role role = Role::body;
    std::string input;
    std::vector<std::string> outputs;
    std::optional<Mel> mel;
    std::vector<Layer> layers;
    std::vector<Pooling> pooling{Pooling::mean};
    // The stems a group model predicts, in logit order (each stem once); empty for the 19 labels.
    std::vector<KelvrinRules::Stem> groups;

    // Reads and checks the manifest of `folder`; throws KelvrinError::modelUnloadable with
    // the reason. Weights files are checked when they are read.
    static KelvrinManifest read(const std::filesystem::path& folder);
};

} // namespace kadro
