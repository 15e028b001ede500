#pragma once
// A file path plus one switch: the request of readSession, checkFile, playableCopy and openSession.
#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace kadro {

struct PanelPath {
    std::string path;
    bool extracts = false; // readSession only: also extract the audio essence

    bool operator==(const PanelPath&) const = default;
};

// Both keys required.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelPath>& r);

} // namespace kadro
