/*
 * Replaces a verdict's confidence by the value of the step it falls on. read() loads the text,
 * parse() turns it into steps per group, and the constructor checks them, so that a constructed
 * object holds only valid maps. Both of the latter throw, while read() falls back to the identity.
 * mapped() depends on the checked lengths and order and does not test them again.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinVerdictCalibration.h"

#include "KadroApp/Classification/Kelvrin/KelvrinModelFile.h"
#include "KadroShared/Core/Utils/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace kadro {

namespace {

using json = nlohmann::json;
using Stem = KelvrinRules::Stem;

constexpr std::uintmax_t largestCalibrationFile = 1 << 20;
constexpr std::array<std::pair<std::string_view, Stem>, 3> calibratedGroups{
    {{"speech", Stem::dialogue}, {"music", Stem::music}, {"effects", Stem::effects}}};

bool isUnitNumber(double v) {
    return std::isfinite(v) && v >= 0 && v <= 1;
}

void checkSteps(std::string_view group, const KelvrinVerdictCalibration::Steps& steps) {
    const std::string where = "the map of " + std::string(group);
    if (steps.upTo.empty() || steps.upTo.size() != steps.right.size())
        throw std::invalid_argument(where + " needs as many values as upper ends, at least one");
    // Tested before the order, since a NaN would make the sort check meaningless.
    if (!std::all_of(steps.upTo.begin(), steps.upTo.end(), isUnitNumber) ||
        !std::all_of(steps.right.begin(), steps.right.end(), isUnitNumber))
        throw std::invalid_argument(where + " holds a number outside 0..1");
    // Equal neighbours pass; mapped() then takes the first of them, so ends 0.5, 0.5 with values
    // 0.2, 0.9 give 0.2 for 0.5.
    if (!std::is_sorted(steps.upTo.begin(), steps.upTo.end()))
        throw std::invalid_argument(where + " has upper ends out of order");
}

// The constructor accepts any stem as a key, so one outside the table is named by its raw value.
std::string_view groupName(Stem stem) {
    for (const auto& [name, s] : calibratedGroups)
        if (s == stem) return name;
    return KelvrinRules::rawValue(stem);
}

std::vector<double> numbers(const json& object, const char* key, std::string_view group) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        throw std::invalid_argument("the map of " + std::string(group) + " has no list \"" + key + "\"");
    std::vector<double> out;
    for (const auto& v : *it) {
        // Whole numbers such as 1 pass too; the range is left to checkSteps().
        if (!v.is_number())
            throw std::invalid_argument("the map of " + std::string(group) + " holds a value that is no number");
        out.push_back(v.get<double>());
    }
    return out;
}

// The match is exact, letter case included, and one unknown group rejects the whole document.
Stem calibratedStem(const std::string& name) {
    for (const auto& [word, stem] : calibratedGroups)
        if (word == name) return stem;
    throw std::invalid_argument("\"" + name + "\" is not speech, music or effects");
}

} // namespace

KelvrinVerdictCalibration::KelvrinVerdictCalibration(std::map<Stem, Steps> maps) : maps_(std::move(maps)) {
    for (const auto& [stem, steps] : maps_)
        checkSteps(groupName(stem), steps);
}

KelvrinVerdictCalibration KelvrinVerdictCalibration::parse(std::string_view text) {
    // With false as the last argument a syntax error gives a discarded value instead of the
    // library's own exception, so callers see std::invalid_argument.
    const auto document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        throw std::invalid_argument("it is not a JSON object");
    std::map<Stem, Steps> maps;
    for (const auto& [name, map] : document.items()) {
        const auto stem = calibratedStem(name);
        if (!map.is_object()) throw std::invalid_argument("the map of " + name + " is not an object");
        maps[stem] = Steps{numbers(map, "upTo", name), numbers(map, "right", name)};
    }
    return KelvrinVerdictCalibration(std::move(maps));
}

KelvrinVerdictCalibration KelvrinVerdictCalibration::read(const std::filesystem::path& bodyFolder) {
    std::error_code ec;
    // Looks at the entry itself, so a link to nowhere counts as present and goes on to the read
    // instead of passing silently as absent.
    const auto status = std::filesystem::symlink_status(bodyFolder / fileName, ec);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    try {
        auto calibration = parse(KelvrinModelFile::read(bodyFolder, fileName, largestCalibrationFile));
        Log::audio().info("Kelvrin verdict confidences calibrated by " + (bodyFolder / fileName).string());
        return calibration;
    } catch (const std::exception& e) {
        Log::audio().error("Kelvrin verdict calibration " + (bodyFolder / fileName).string() +
                           " ignored, confidences stay as the model gives them: " + e.what());
        return {};
    }
}

double KelvrinVerdictCalibration::mapped(Stem stem, double confidence) const {
    const auto it = maps_.find(stem);
    if (it == maps_.end() || !std::isfinite(confidence)) return confidence;
    const auto& [upTo, right] = it->second;
    // With ends 0.41, 0.87, 1.0 a confidence of 0.41 falls on step 0 and 0.5 on step 1. Beyond the
    // last end the index equals the size, which the min below brings back to the last step.
    const auto step = std::size_t(std::lower_bound(upTo.begin(), upTo.end(), confidence) - upTo.begin());
    return right[std::min(step, right.size() - 1)];
}

} // namespace kadro
