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
void encodeFields(KeyedEncoder& e, const PanelPath& p);
void decodeFields(const KeyedDecoder& d, PanelPath& p);

} // namespace kadro
