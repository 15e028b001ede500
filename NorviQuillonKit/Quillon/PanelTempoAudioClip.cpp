/*
 * Builds tempo clips from direct values, sample counts or JSON, all ending in the one constructor,
 * which stores the values first and then validates them. A drag adds one more check, of the file
 * on disk.
 */
#include "NorviQuillonKit/Quillon/PanelTempoAudioClip.h"

#include "NorviQuillonKit/Quillon/PanelDragValidation.h"

namespace quillon {

PanelTempoAudioClip::PanelTempoAudioClip(PanelURL fileURL, std::string name, std::uint32_t sampleRate,
                                         double tempo, double duration, PanelDurationUnit durationUnit,
                                         PanelStemFormat stemFormat)
    : fileURL_(std::move(fileURL)), name_(std::move(name)), sampleRate_(sampleRate), tempo_(tempo),
      duration_(duration), durationUnit_(durationUnit), stemFormat_(stemFormat) {
    // The checks read the members because the parameters were moved from above; a check that
    // throws leaves no clip behind.
    PanelDragValidation::fileURL(fileURL_);
    PanelDragValidation::name(name_);
    PanelDragValidation::sampleRate(sampleRate_);
    PanelDragValidation::positive(tempo_, true);
    PanelDragValidation::positive(duration_, false);
    PanelDragValidation::stemFormat(stemFormat_);
}

PanelTempoAudioClip PanelTempoAudioClip::fromSamples(PanelURL fileURL, std::string name,
                                                     std::uint32_t sampleRate, double tempo,
                                                     double lengthSamples, PanelStemFormat stemFormat) {
    // Converted first, as the clip keeps seconds and not the sample count; the unit passed below
    // is therefore fixed to seconds.
    const double seconds = PanelDragValidation::seconds(lengthSamples, sampleRate);
    return {std::move(fileURL),         std::move(name), sampleRate, tempo, seconds,
            PanelDurationUnit::seconds, stemFormat};
}

PanelTempoAudioClip PanelTempoAudioClip::validatedForDrag() const {
    // Runs on each call because the file can vanish or be replaced after the clip was built.
    PanelDragValidation::existingRegularFile(fileURL_);
    return *this;
}

kadro::Json PanelTempoAudioClip::toJson() const {
    kadro::Json json = kadro::Json::object();
    json["fileURL"] = fileURL_.toJson();
    json["name"] = name_;
    json["sampleRate"] = sampleRate_;
    json["tempo"] = tempo_;
    json["duration"] = duration_;
    json["durationUnit"] = kadro::encode(durationUnit_);
    // Written as the bare number, which fromJson reads back as an unsigned 32-bit value and
    // checks.
    json["stemFormat"] = stemFormat_.rawValue;
    return json;
}

PanelTempoAudioClip PanelTempoAudioClip::fromJson(const kadro::Json& json, const std::string& path) {
    const kadro::KeyedDecoder d(json, path);
    auto url = d.required<PanelURL>("fileURL");
    auto name = d.required<std::string>("name");
    const auto rate = d.required<std::uint32_t>("sampleRate");
    const auto tempo = d.required<double>("tempo");
    const auto duration = d.required<double>("duration");
    const auto unit = d.required<PanelDurationUnit>("durationUnit");
    // Checked here and once more in the constructor, so a refused format fails before a clip is
    // assembled.
    const auto stem = PanelDragValidation::stemFormat({d.required<std::uint32_t>("stemFormat")});
    return {std::move(url), std::move(name), rate, tempo, duration, unit, stem};
}

} // namespace quillon
