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

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ImportWarning>& r);

} // namespace kadro
