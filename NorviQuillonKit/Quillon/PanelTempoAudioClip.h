/*
 * Holds one tempo clip whose values are set at construction; there are no setters, so only
 * assigning a whole clip changes them. The constructor is the single gate, and both fromSamples
 * and fromJson go through it.
 */
#pragma once
#include "NorviQuillonKit/Quillon/PanelDurationUnit.h"
#include "NorviQuillonKit/Quillon/PanelStemFormat.h"
#include "NorviQuillonKit/Quillon/PanelURL.h"

#include <cstdint>
#include <string>

namespace quillon {

// An audio file with a musical tempo; its length in seconds or beats. Checked like PanelAudioClip.
class PanelTempoAudioClip {
public:
    PanelTempoAudioClip(PanelURL fileURL, std::string name, std::uint32_t sampleRate, double tempo,
                        double duration, PanelDurationUnit durationUnit, PanelStemFormat stemFormat);
    // The length as a whole sample count, in seconds.
    static PanelTempoAudioClip fromSamples(PanelURL fileURL, std::string name, std::uint32_t sampleRate,
                                           double tempo, double lengthSamples, PanelStemFormat stemFormat);

    const PanelURL& fileURL() const { return fileURL_; }
    const std::string& name() const { return name_; }
    std::uint32_t sampleRate() const { return sampleRate_; }
    double tempo() const { return tempo_; }
    double duration() const { return duration_; }
    PanelDurationUnit durationUnit() const { return durationUnit_; }
    PanelStemFormat stemFormat() const { return stemFormat_; }

    // Gives a copy of this clip once its file passes the on-disk check; the constructor's other
    // checks are not repeated.
    PanelTempoAudioClip validatedForDrag() const;

    kadro::Json toJson() const;
    static PanelTempoAudioClip fromJson(const kadro::Json& json, const std::string& path);

    // Compares without converting units: clips of equal length, one given in seconds and one in
    // beats, are unequal.
    friend bool operator==(const PanelTempoAudioClip&, const PanelTempoAudioClip&) = default;

private:
    PanelURL fileURL_;
    std::string name_;
    std::uint32_t sampleRate_;
    double tempo_;
    // Means nothing without durationUnit_, so the two must be read together.
    double duration_;
    PanelDurationUnit durationUnit_;
    PanelStemFormat stemFormat_;
};

} // namespace quillon
