/*
 * Supplies the parameter kinds and their JSON texts to AAFNamedCase, which adds a name and AUID
 * for `other`.
 */
#pragma once
// The parameter that an automation lane drives.
#include "Morvane/Automation/AAFNamedCase.h"

namespace morvane {

enum class AAFParameterKind { amplitude, level, pan, other };

using AAFAutomationParameter = AAFNamedCase<AAFParameterKind>;

} // namespace morvane

template <> struct kadro::EnumTexts<morvane::AAFParameterKind> {
    // These texts are written as "type" and matched exactly on reading, so after a text is
    // changed, reports holding the old one decode as `other`.
    static constexpr auto table =
        textTable<morvane::AAFParameterKind>({{morvane::AAFParameterKind::amplitude, "amplitude"},
                                              {morvane::AAFParameterKind::level, "level"},
                                              {morvane::AAFParameterKind::pan, "pan"},
                                              {morvane::AAFParameterKind::other, "other"}});
};
