#pragma once
#include "NorviQuillonKit/Quillon/PanelStemFormat.h"
#include "NorviQuillonKit/Quillon/PanelURL.h"

#include <cstdint>
#include <string>

namespace quillon {

// An audio file offered to the host: checked completely at creation and when decoded (throws
// QuillonError); only the file's existence waits for `validatedForDrag`.
class PanelAudioClip {
public:
    PanelAudioClip(PanelURL fileURL, std::string name, std::uint32_t sampleRate, double duration,
                   PanelStemFormat stemFormat);
    // The length as a whole sample count, converted to seconds exactly.
    static PanelAudioClip fromSamples(PanelURL fileURL, std::string name, std::uint32_t sampleRate,
                                      double lengthSamples, PanelStemFormat stemFormat);

    const PanelURL& fileURL() const { return fileURL_; }
    const std::string& name() const { return name_; }
    std::uint32_t sampleRate() const { return sampleRate_; }
    double duration() const { return duration_; }
    PanelStemFormat stemFormat() const { return stemFormat_; }

    // Throws fileMissing or fileNotRegular.
    PanelAudioClip validatedForDrag() const;

    kadro::Json toJson() const;
    static PanelAudioClip fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelAudioClip&, const PanelAudioClip&) = default;

private:
    PanelURL fileURL_;
    std::string name_;
    std::uint32_t sampleRate_;
    double duration_;
    PanelStemFormat stemFormat_;
};

} // namespace quillon
