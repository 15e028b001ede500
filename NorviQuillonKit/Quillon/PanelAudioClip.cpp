#include "NorviQuillonKit/Quillon/PanelAudioClip.h"

#include "NorviQuillonKit/Quillon/PanelDragValidation.h"

namespace quillon {

PanelAudioClip::PanelAudioClip(PanelURL fileURL, std::string name, std::uint32_t sampleRate, double duration,
                               PanelStemFormat stemFormat)
    : fileURL_(std::move(fileURL)), name_(std::move(name)), sampleRate_(sampleRate), duration_(duration),
      stemFormat_(stemFormat) {
    PanelDragValidation::fileURL(fileURL_);
    PanelDragValidation::name(name_);
    PanelDragValidation::sampleRate(sampleRate_);
    PanelDragValidation::positive(duration_, false);
    PanelDragValidation::stemFormat(stemFormat_);
}

PanelAudioClip PanelAudioClip::fromSamples(PanelURL fileURL, std::string name, std::uint32_t sampleRate,
                                           double lengthSamples, PanelStemFormat stemFormat) {
    const double seconds = PanelDragValidation::seconds(lengthSamples, sampleRate);
    return {std::move(fileURL), std::move(name), sampleRate, seconds, stemFormat};
}

PanelAudioClip PanelAudioClip::validatedForDrag() const {
    PanelDragValidation::existingRegularFile(fileURL_);
    return *this;
}

kadro::Json PanelAudioClip::toJson() const {
    kadro::Json json = kadro::Json::object();
    json["fileURL"] = fileURL_.toJson();
    json["name"] = name_;
    json["sampleRate"] = sampleRate_;
    json["duration"] = duration_;
    json["stemFormat"] = stemFormat_.rawValue;
    return json;
}

PanelAudioClip PanelAudioClip::fromJson(const kadro::Json& json, const std::string& path) {
    const kadro::KeyedDecoder d(json, path);
    auto url = d.required<PanelURL>("fileURL");
    auto name = d.required<std::string>("name");
    const auto rate = d.required<std::uint32_t>("sampleRate");
    const auto duration = d.required<double>("duration");
    const auto stem = PanelDragValidation::stemFormat({d.required<std::uint32_t>("stemFormat")});
    return {std::move(url), std::move(name), rate, duration, stem};
}

} // namespace quillon
