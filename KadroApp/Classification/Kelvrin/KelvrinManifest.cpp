/*
 * Loads a model folder's JSON manifest and turns it into a KelvrinManifest whose values have
 * passed checks of type, range and mutual fit. Small readers fetch one member at a time, and the
 * parsers build mel settings, layers, poolings and groups from them. A broken rule throws
 * InvalidManifest with a reason, which the public read turns into a KelvrinError for the folder.
 * Layers must be parsed before the version 2 parts, which are checked against the first and last
 * layer.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinManifest.h"

#include "KadroApp/Classification/Kelvrin/KelvrinError.h"
#include "KadroApp/Classification/Kelvrin/KelvrinModelFile.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <cctype>
#include <cmath>

namespace kadro {

namespace {

using json = nlohmann::json;

// Upper bounds on what a manifest may ask for, so that an absurd number is refused before memory
// is sized from it. With fftSize 16, hopLength 1 and 512 bands a window would have 319985 frames
// and over 163 million values, far above the 4194304 allowed.
constexpr std::size_t largestManifest = 1 << 20;
constexpr std::size_t largestMel = std::size_t(1) << 22; // values of one window's mel output
constexpr std::size_t largestLayerSide = 1 << 16;
constexpr std::size_t mostLayers = 64;
constexpr int largestRangeDb = 200;

// Carries only the reason, because the parsers do not know the folder.
struct InvalidManifest {
    std::string reason;
};

// The reference points into the caller's JSON and lives only as long as that does. A member set to
// null counts as present here and is refused by the type check of whoever reads it.
const json& manifestMember(const json& object, const char* key) {
    if (!object.is_object() || !object.contains(key))
        throw InvalidManifest{std::string("the manifest has no \"") + key + "\""};
    return object.at(key);
}

std::string manifestText(const json& object, const char* key) {
    const auto& value = manifestMember(object, key);
    if (!value.is_string()) throw InvalidManifest{std::string("\"") + key + "\" is not a text"};
    return value.get<std::string>();
}

// Both bounds are inclusive. A value written as 1024.0 is refused, since the parser holds it as a
// floating-point number. The range is checked on 64 bits, so callers can narrow the result to int
// without loss.
std::int64_t manifestInteger(const json& object, const char* key, std::int64_t low, std::int64_t high) {
    const auto& value = manifestMember(object, key);
    if (!value.is_number_integer() || value.get<std::int64_t>() < low || value.get<std::int64_t>() > high)
        throw InvalidManifest{std::string("\"") + key + "\" is not a whole number from " + decimalText(low) +
                              " to " + decimalText(high)};
    return value.get<std::int64_t>();
}

double manifestNumber(const json& object, const char* key) {
    const auto& value = manifestMember(object, key);
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        throw InvalidManifest{std::string("\"") + key + "\" is not a number"};
    return value.get<double>();
}

KelvrinManifest::Mel parsedMel(const json& object, std::int64_t version) {
    KelvrinManifest::Mel m;
    if (manifestInteger(object, "sampleRate", 1, 1 << 20) != KelvrinManifest::sampleRate)
        throw InvalidManifest{"the mel front end must take 32000 Hz"};
    m.fftSize = int(manifestInteger(object, "fftSize", 16, 16384));
    // A power of two has a single bit set, so 1024 & 1023 is 0, while 1000 & 999 leaves 992.
    if ((m.fftSize & (m.fftSize - 1)) != 0) throw InvalidManifest{"\"fftSize\" is not a power of two"};
    m.hopLength = int(manifestInteger(object, "hopLength", 1, std::int64_t(KelvrinManifest::waveformLength)));
    m.bands = int(manifestInteger(object, "bands", 1, 512));
    m.minHz = manifestNumber(object, "minHz");
    m.maxHz = manifestNumber(object, "maxHz");
    if (!(m.minHz >= 0 && m.minHz < m.maxHz && m.maxHz <= KelvrinManifest::sampleRate / 2.0))
        throw InvalidManifest{"the mel range must rise from 0 Hz at the lowest to 16000 Hz at the highest"};
    if (version == 2) {
        m.rangeDb = manifestNumber(object, "rangeDb");
        if (!(*m.rangeDb > 0 && *m.rangeDb <= largestRangeDb))
            throw InvalidManifest{"\"rangeDb\" must be above 0 and at most " + decimalText(largestRangeDb)};
    } else if (object.contains("rangeDb")) {
        throw InvalidManifest{"\"rangeDb\" needs version 2"};
    }
    // frames() needs fftSize and hopLength, which are set by now; fftSize is at most 16384, so
    // subtracting it from 320000 cannot wrap. The default settings give 997 frames of 64 bands,
    // 63808 values.
    if (m.frames() * std::size_t(m.bands) > largestMel)
        throw InvalidManifest{"the mel output would hold more than " + decimalText(largestMel) + " values"};
    return m;
}

KelvrinManifest::Layer parsedLayer(const json& object) {
    KelvrinManifest::Layer l;
    l.inputs = std::size_t(manifestInteger(object, "inputs", 1, largestLayerSide));
    l.outputs = std::size_t(manifestInteger(object, "outputs", 1, largestLayerSide));
    const auto activation = manifestText(object, "activation");
    if (activation != "linear" && activation != "relu")
        throw InvalidManifest{"the activation \"" + activation + "\" is neither \"linear\" nor \"relu\""};
    l.relu = activation == "relu";
    l.file = manifestText(object, "file");
    if (!KelvrinModelFile::isPlainName(l.file))
        throw InvalidManifest{"\"" + l.file + "\" is not a file name of the folder"};
    l.bytes = std::uint64_t(manifestInteger(object, "bytes", 0, INT64_MAX));
    // A float32 takes four bytes: 64 inputs and 19 outputs need 4 * (64 * 19 + 19) = 4940. With
    // both sides at most 65536 the product stays far below the 64-bit limit.
    if (l.bytes != 4 * (l.inputs * l.outputs + l.outputs))
        throw InvalidManifest{"\"" + l.file + "\" must hold " +
                              decimalText(4 * (l.inputs * l.outputs + l.outputs)) + " bytes for its layer"};
    l.sha256 = manifestText(object, "sha256");
    std::transform(l.sha256.begin(), l.sha256.end(), l.sha256.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (l.sha256.size() != 64 ||
        !std::all_of(l.sha256.begin(), l.sha256.end(), [](char c) { return std::isxdigit(c); }))
        throw InvalidManifest{"the SHA-256 of \"" + l.file + "\" is not 64 hexadecimal digits"};
    return l;
}

// The order of the list is kept, as the statistics are concatenated in it. A missing member means
// the mean alone, but an empty list is an error.
std::vector<KelvrinManifest::Pooling> parsedPooling(const json& root) {
    using Pooling = KelvrinManifest::Pooling;
    if (!root.contains("pooling")) return {Pooling::mean};
    const InvalidManifest invalid{"\"pooling\" must list \"mean\", \"std\" and \"delta\", each at most once"};
    const auto& list = root.at("pooling");
    std::vector<Pooling> out;
    // A value that is no array is replaced by a list holding one null, which names no statistic
    // and so ends in the same error as an unknown word.
    for (const auto& item : list.is_array() ? list : json::array({nullptr})) {
        const auto text = item.is_string() ? item.get<std::string>() : std::string();
        const auto pooling = text == "mean"    ? std::optional{Pooling::mean}
                             : text == "std"   ? std::optional{Pooling::std}
                             : text == "delta" ? std::optional{Pooling::delta}
                                               : std::nullopt;
        if (!pooling || std::find(out.begin(), out.end(), *pooling) != out.end()) throw invalid;
        out.push_back(*pooling);
    }
    if (out.empty()) throw invalid;
    return out;
}

// An empty result stands for a model that predicts labels, whether "predicts" is missing or says
// so; "groups" is then not looked at.
std::vector<KelvrinRules::Stem> parsedGroups(const json& root) {
    if (!root.contains("predicts")) return {};
    const auto predicts = manifestText(root, "predicts");
    if (predicts == "labels") return {};
    if (predicts != "groups")
        throw InvalidManifest{"\"predicts\" is \"" + predicts + "\", neither \"labels\" nor \"groups\""};
    const auto& list = manifestMember(root, "groups");
    std::vector<KelvrinRules::Stem> out;
    // Unknown words, values that are no text and repeats are passed over here and show up in the
    // count: music, music, effects, silence yields three stems and fails the test for four.
    for (const auto& item : list.is_array() ? list : json::array())
        if (const auto stem = item.is_string() ? KelvrinRules::stem(item.get<std::string>()) : std::nullopt;
            stem && std::find(out.begin(), out.end(), *stem) == out.end())
            out.push_back(*stem);
    if (!list.is_array() || list.size() != 4 || out.size() != 4)
        throw InvalidManifest{"\"groups\" must list dialogue, music, effects and silence, each once"};
    return out;
}

// The version 2 parts of a body, checked against its layers.
void readVersion2(const json& root, KelvrinManifest& m) {
    m.pooling = parsedPooling(root);
    m.groups = parsedGroups(root);
    // Each pooling gives one value per band, so 128 inputs with mean and std stand for 64 bands,
    // while 129 cannot be divided. The caller has made sure that there is at least one layer.
    if (m.layers.front().inputs % m.pooling.size() != 0)
        throw InvalidManifest{"the first layer's inputs are not a whole number of bands for each pooling"};
    if (!m.groups.empty() && m.layers.back().outputs != m.groups.size())
        throw InvalidManifest{"the last layer must give one logit for each of the " +
                              decimalText(m.groups.size()) + " groups"};
}

KelvrinManifest parsedManifest(const json& root) {
    if (manifestText(root, "format") != "kelvrin-dense")
        throw InvalidManifest{"the format is not \"kelvrin-dense\""};
    const auto version = manifestInteger(root, "version", 0, INT32_MAX);
    if (version != 1 && version != 2) throw InvalidManifest{"only versions 1 and 2 are understood"};
    KelvrinManifest m;
    const auto role = manifestText(root, "role");
    if (role != "frontend" && role != "body")
        throw InvalidManifest{"the role \"" + role + "\" is neither \"frontend\" nor \"body\""};
    m.role = role == "frontend" ? KelvrinManifest::Role::frontEnd : KelvrinManifest::Role::body;
    m.input = manifestText(root, "input");
    const auto& outputs = manifestMember(root, "outputs");
    if (!outputs.is_array() || outputs.size() > 1 ||
        !std::all_of(outputs.begin(), outputs.end(), [](const json& o) { return o.is_string(); }))
        throw InvalidManifest{"\"outputs\" must list at most one name"};
    for (const auto& o : outputs)
        m.outputs.push_back(o.get<std::string>());
    if (m.role == KelvrinManifest::Role::frontEnd) {
        m.mel = parsedMel(manifestMember(root, "mel"), version);
        return m;
    }
    const auto& layers = manifestMember(root, "layers");
    if (!layers.is_array() || layers.empty() || layers.size() > mostLayers)
        throw InvalidManifest{"\"layers\" must list 1 to " + decimalText(mostLayers) + " layers"};
    for (const auto& l : layers) {
        m.layers.push_back(parsedLayer(l));
        // Checked as each layer arrives: after one from 64 to 128, the next must take 128 inputs.
        // The message counts layers from 0.
        if (m.layers.size() > 1 && m.layers.back().inputs != m.layers[m.layers.size() - 2].outputs)
            throw InvalidManifest{"layer " + decimalText(m.layers.size() - 1) +
                                  " does not take its predecessor's outputs"};
    }
    if (version == 2) readVersion2(root, m);
    return m;
}

} // namespace

KelvrinManifest KelvrinManifest::read(const std::filesystem::path& folder) {
    try {
        const auto bytes = KelvrinModelFile::read(folder, fileName, largestManifest);
        // With exceptions turned off a syntax error comes back as a discarded value, so it is
        // reported like the manifest's other defects.
        const auto root = json::parse(bytes, nullptr, false);
        if (root.is_discarded() || !root.is_object())
            throw InvalidManifest{"the manifest is not a JSON object"};
        return parsedManifest(root);
    } catch (const InvalidManifest& invalid) {
        throw KelvrinError::modelUnloadable(folder, invalid.reason);
    }
}

} // namespace kadro
