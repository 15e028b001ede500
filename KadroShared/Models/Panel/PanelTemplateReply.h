#pragma once
// The open session offered as a template: its file and its visible tracks.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Template/TemplateTrack.h"

#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct PanelTemplateReply {
    std::string path;
    std::optional<std::vector<TemplateTrack>> tracks; // the daemon always fills it

    bool operator==(const PanelTemplateReply&) const = default;
};

// "path" required; "tracks" left out when absent.
void encodeFields(KeyedEncoder& e, const PanelTemplateReply& r);
void decodeFields(const KeyedDecoder& d, PanelTemplateReply& r);

} // namespace kadro
