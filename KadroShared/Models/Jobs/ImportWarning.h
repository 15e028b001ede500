#pragma once
// A user-visible warning of an import run and the places it concerns.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Jobs/IssueItem.h"

#include <string>
#include <vector>

namespace kadro {

struct ImportWarning {
    std::string message;
    std::vector<IssueItem> items;

    bool operator==(const ImportWarning&) const = default;
};

void encodeFields(KeyedEncoder& e, const ImportWarning& w);
void decodeFields(const KeyedDecoder& d, ImportWarning& w);

} // namespace kadro
