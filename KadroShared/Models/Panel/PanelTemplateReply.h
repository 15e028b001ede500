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
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelTemplateReply>& r);

} // namespace kadro
