/*
 * Lays out a group's name with a hairline filling the rest of the row; the label itself holds the
 * name that is read back.
 */
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/AAFGroupHeader.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/HairlineRule.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kadro {

AAFGroupHeader::AAFGroupHeader(const QString& name, QWidget* parent) : QWidget(parent) {
    auto* line = BoxLayouts::row(this, {16, 14, 16, 6}, 10);
    name_ = new QLabel(name);
    QFont font = PanelFont::of(TextStyle::subheadline, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    name_->setFont(font);
    PanelColors::setTextColour(*name_, PanelColors::secondaryLabel(*this));
    line->addWidget(name_);
    // The stretch of 1 gives the rule all the width the name does not need, so it shortens as
    // names get longer.
    line->addWidget(new HairlineRule(PanelColors::white(0.06)), 1);
}

QString AAFGroupHeader::name() const { return name_->text(); }

} // namespace kadro
