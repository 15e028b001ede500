#pragma once
// The answer given to Pro Tools' Missing Files dialog; the stored texts are the dialog's button titles.
#include "KadroShared/Core/Coding/EnumTexts.h"

namespace kadro {

enum class MissingFilesChoice { automaticRelink, skipAll };

template <> struct EnumTexts<MissingFilesChoice> {
    static constexpr auto table = textTable<MissingFilesChoice>({
        {MissingFilesChoice::automaticRelink, "Automatically Find & Relink"},
        {MissingFilesChoice::skipAll, "Skip All"},
    });
};

} // namespace kadro
