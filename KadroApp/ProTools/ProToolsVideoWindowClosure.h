#pragma once
// What closing Pro Tools' Video window did.
#include "KadroShared/Core/Coding/EnumTexts.h"

namespace kadro {

enum class ProToolsVideoWindowClosure {
    closedFromMenu,   // through a menu item
    closedWithButton, // with the window's close button
    notOpen           // no Video window was open; nothing was done
};

template <> struct EnumTexts<ProToolsVideoWindowClosure> {
    static constexpr auto table = textTable<ProToolsVideoWindowClosure>({
        {ProToolsVideoWindowClosure::closedFromMenu, "closedFromMenu"},
        {ProToolsVideoWindowClosure::closedWithButton, "closedWithButton"},
        {ProToolsVideoWindowClosure::notOpen, "notOpen"},
    });
};

} // namespace kadro
