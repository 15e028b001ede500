#pragma once
#include "KadroShared/Core/Coding/EnumTexts.h"

namespace quillon {

// The unit of a tempo clip's length.
enum class PanelDurationUnit { seconds, beats };

} // namespace quillon

template <> struct kadro::EnumTexts<quillon::PanelDurationUnit> {
    static constexpr auto table = textTable<quillon::PanelDurationUnit>(
        {{quillon::PanelDurationUnit::seconds, "seconds"}, {quillon::PanelDurationUnit::beats, "beats"}});
};
