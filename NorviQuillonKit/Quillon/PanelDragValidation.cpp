#include "NorviQuillonKit/Quillon/PanelDragValidation.h"

#include "NorviQuillonKit/Quillon/QuillonError.h"

#include <cmath>
#include <sys/stat.h>

namespace quillon {

using Case = QuillonError::Case;

const PanelURL& PanelDragValidation::fileURL(const PanelURL& url) {
    if (!url.isFileURL()) throw QuillonError(Case::urlNotAFileURL);
    if (!url.hasAbsolutePath()) throw QuillonError(Case::pathNotAbsolute);
    if (url.path().find('\0') != std::string::npos) throw QuillonError(Case::pathNotRepresentableAsUTF8);
    return url;
}

const std::string& PanelDragValidation::name(const std::string& name) {
    if (name.empty()) throw QuillonError(Case::emptyName);
    if (name.find('\0') != std::string::npos) throw QuillonError(Case::nameNotRepresentableAsUTF8);
    return name;
}

double PanelDragValidation::seconds(double samples, std::uint32_t sampleRate) {
    if (sampleRate == 0) throw QuillonError(Case::invalidSampleRate);
    if (!std::isfinite(samples) || !(samples > 0) || samples != std::round(samples))
        throw QuillonError(Case::inexactSampleConversion);
    const double rate = sampleRate;
    const double seconds = samples / rate;
    if (!(seconds > 0) || !std::isfinite(seconds) || rate * seconds != samples)
        throw QuillonError(Case::inexactSampleConversion);
    return seconds;
}

void PanelDragValidation::existingRegularFile(const PanelURL& url) {
    struct stat followed {};
    if (::stat(url.path().c_str(), &followed) != 0) throw QuillonError(Case::fileMissing);
    if (S_ISDIR(followed.st_mode)) throw QuillonError(Case::fileNotRegular);
    struct stat item {};
    if (::lstat(url.path().c_str(), &item) != 0 || !S_ISREG(item.st_mode))
        throw QuillonError(Case::fileNotRegular);
}

void PanelDragValidation::sampleRate(std::uint32_t rate) {
    if (rate == 0) throw QuillonError(Case::invalidSampleRate);
}

void PanelDragValidation::positive(double value, bool isTempo) {
    if (!std::isfinite(value) || !(value > 0))
        throw QuillonError(isTempo ? Case::invalidTempo : Case::invalidDuration);
}

PanelStemFormat PanelDragValidation::stemFormat(PanelStemFormat format) {
    if (!format.isDroppable()) throw QuillonError(Case::unsupportedStemFormat);
    return format;
}

} // namespace quillon
