/*
 * Lays the word between two stretching one-pixel lines, which are plain widgets coloured through
 * their palette.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelOrDivider.h"

#include "Kadro2PanelUI/PanelAccessViews/AccountWidgets.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QHBoxLayout>

namespace kadro {

namespace {

QWidget* hairline(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A plain child widget does not fill its own background, so without this the palette colour
    // below would not be painted.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, PanelColors::withOpacity(PanelColors::secondaryLabel(*parent), 0.3));
    line->setPalette(palette);
    return line;
}

} // namespace

PanelOrDivider::PanelOrDivider(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Both lines have stretch 1 and the word has none, so they share the spare width equally.
    row->addWidget(hairline(this), 1, Qt::AlignVCenter);
    row->addWidget(AccountWidgets::text("Or", TextStyle::footnote, AccountWidgets::Ink::secondary, QFont::Light, this));
    row->addWidget(hairline(this), 1, Qt::AlignVCenter);
}

} // namespace kadro
