#pragma once
// The hairline between two rows of a settings card, inset by the rows' leading padding.
#include "Kadro2PanelUI/Components/Support/HairlineRule.h"

namespace kadro {

class SettingsDivider final : public HairlineRule {
public:
    explicit SettingsDivider(QWidget* parent = nullptr);
};

} // namespace kadro
