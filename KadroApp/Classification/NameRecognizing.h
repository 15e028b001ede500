#pragma once
// Recognises track and clip names; the recognition-kit bridge implements it.
#include "KadroShared/Models/Classification/NameRecognition.h"

#include <asio/awaitable.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace kadro {

class NameRecognizing {
public:
    virtual ~NameRecognizing() = default;
    // Only the recognised names, keyed exactly as passed in. Never fails; empty without knowledge.
    virtual asio::awaitable<std::unordered_map<std::string, NameRecognition>> recognize(
        std::vector<std::string> names) = 0;
};

} // namespace kadro
