#include "KadroApp/Classification/Kelvrin/KelvrinManifest.h"

#include "KadroApp/Classification/Kelvrin/KelvrinClassifierError.h"
#include "KadroApp/Classification/Kelvrin/KelvrinModelFile.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kadro {

namespace {

using json = nlohmann::json;

constexpr std::size_t largestManifest = 1 << 20;
constexpr std::size_t largestMel = std::size_t(1) << 22; // values of one window's mel output
constexpr std::size_t largestLayerSide = 1 << 16;
constexpr std::size_t mostLayers = 64;

struct Invalid {
    std::string reason;
};

const json& member(const json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) throw Invalid{std::string("the manifest has no \"") + key + "\""};
    return object.at(key);
}

std::string text(const json& object, const char* key) {
    const auto& value = member(object, key);
    if (!value.is_string()) throw Invalid{std::string("\"") + key + "\" is not a text"};
    return value.get<std::string>();
}

std::int64_t integer(const json& object, const char* key, std::int64_t low, std::int64_t high) {
    const auto& value = member(object, key);
    if (!value.is_number_integer() || value.get<std::int64_t>() < low || value.get<std::int64_t>() > high)
        throw Invalid{std::string("\"") + key + "\" is not a whole number from " + decimalText(low) + " to " +
                      decimalText(high)};
    return value.get<std::int64_t>();
}

double number(const json& object, const char* key) {
    const auto& value = member(object, key);
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        throw Invalid{std::string("\"") + key + "\" is not a number"};
    return value.get<double>();
}

KelvrinManifest::Mel mel(const json& object) {
    KelvrinManifest::Mel m;
    if (integer(object, "sampleRate", 1, 1 << 20) != KelvrinManifest::sampleRate)
        throw Invalid{"the mel front end must take 32000 Hz"};
    m.fftSize = int(integer(object, "fftSize", 16, 16384));
    if ((m.fftSize & (m.fftSize - 1)) != 0) throw Invalid{"\"fftSize\" is not a power of two"};
    m.hopLength = int(integer(object, "hopLength", 1, std::int64_t(KelvrinManifest::waveformLength)));
    m.bands = int(integer(object, "bands", 1, 512));
    m.minHz = number(object, "minHz");
    m.maxHz = number(object, "maxHz");
    if (!(m.minHz >= 0 && m.minHz < m.maxHz && m.maxHz <= KelvrinManifest::sampleRate / 2.0))
        throw Invalid{"the mel range must rise from 0 Hz at the lowest to 16000 Hz at the highest"};
    if (m.frames() * std::size_t(m.bands) > largestMel)
        throw Invalid{"the mel output would hold more than " + decimalText(largestMel) + " values"};
    return m;
}

KelvrinManifest::Layer layer(const json& object) {
    KelvrinManifest::Layer l;
    l.inputs = std::size_t(integer(object, "inputs", 1, largestLayerSide));
    l.outputs = std::size_t(integer(object, "outputs", 1, largestLayerSide));
    const auto activation = text(object, "activation");
    if (activation != "linear" && activation != "relu")
        throw Invalid{"the activation \"" + activation + "\" is neither \"linear\" nor \"relu\""};
    l.relu = activation == "relu";
    l.file = text(object, "file");
    if (!KelvrinModelFile::isPlainName(l.file)) throw Invalid{"\"" + l.file + "\" is not a file name of the folder"};
    l.bytes = std::uint64_t(integer(object, "bytes", 0, INT64_MAX));
    if (l.bytes != 4 * (l.inputs * l.outputs + l.outputs))
        throw Invalid{"\"" + l.file + "\" must hold " + decimalText(4 * (l.inputs * l.outputs + l.outputs)) +
                      " bytes for its layer"};
    l.sha256 = text(object, "sha256");
    std::transform(l.sha256.begin(), l.sha256.end(), l.sha256.begin(), [](unsigned char c) { return std::tolower(c); });
    if (l.sha256.size() != 64 || !std::all_of(l.sha256.begin(), l.sha256.end(), [](char c) { return std::isxdigit(c); }))
        throw Invalid{"the SHA-256 of \"" + l.file + "\" is not 64 hexadecimal digits"};
    return l;
}

KelvrinManifest parsed(const json& root) {
    if (text(root, "format") != "kelvrin-dense") throw Invalid{"the format is not \"kelvrin-dense\""};
    if (integer(root, "version", 0, INT32_MAX) != 1) throw Invalid{"only version 1 is understood"};
    KelvrinManifest m;
    const auto role = text(root, "role");
    if (role != "frontend" && role != "body") throw Invalid{"the role \"" + role + "\" is neither \"frontend\" nor \"body\""};
    m.role = role == "frontend" ? KelvrinManifest::Role::frontEnd : KelvrinManifest::Role::body;
    m.input = text(root, "input");
    const auto& outputs = member(root, "outputs");
    if (!outputs.is_array() || outputs.size() > 1 || !std::all_of(outputs.begin(), outputs.end(), [](const json& o) { return o.is_string(); }))
        throw Invalid{"\"outputs\" must list at most one name"};
    for (const auto& o : outputs) m.outputs.push_back(o.get<std::string>());
    if (m.role == KelvrinManifest::Role::frontEnd) {
        m.mel = mel(member(root, "mel"));
        return m;
    }
    const auto& layers = member(root, "layers");
    if (!layers.is_array() || layers.empty() || layers.size() > mostLayers)
        throw Invalid{"\"layers\" must list 1 to " + decimalText(mostLayers) + " layers"};
    for (const auto& l : layers) {
        m.layers.push_back(layer(l));
        if (m.layers.size() > 1 && m.layers.back().inputs != m.layers[m.layers.size() - 2].outputs)
            throw Invalid{"layer " + decimalText(m.layers.size() - 1) + " does not take its predecessor's outputs"};
    }
    return m;
}

} // namespace

KelvrinManifest KelvrinManifest::read(const std::filesystem::path& folder) {
    try {
        const auto bytes = KelvrinModelFile::read(folder, fileName, largestManifest);
        const auto root = json::parse(bytes, nullptr, false);
        if (root.is_discarded() || !root.is_object()) throw Invalid{"the manifest is not a JSON object"};
        return parsed(root);
    } catch (const Invalid& invalid) {
        throw KelvrinClassifierError::modelUnloadable(folder, invalid.reason);
    }
}

} // namespace kadro
