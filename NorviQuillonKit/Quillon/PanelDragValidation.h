#pragma once
#include "NorviQuillonKit/Quillon/PanelStemFormat.h"
#include "NorviQuillonKit/Quillon/PanelURL.h"

#include <cstdint>
#include <string>

namespace quillon {

// The checks every clip description shares; each throws QuillonError.
class PanelDragValidation {
public:
    static const PanelURL& fileURL(const PanelURL& url);
    static const std::string& name(const std::string& name);
    // A whole, positive sample count that converts to seconds and back exactly.
    static double seconds(double samples, std::uint32_t sampleRate);
    // An existing regular file; a symbolic link is not one.
    static void existingRegularFile(const PanelURL& url);
    static void sampleRate(std::uint32_t rate);
    static void positive(double value, bool isTempo);
    static PanelStemFormat stemFormat(PanelStemFormat format);
};

} // namespace quillon
