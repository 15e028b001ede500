/*
 * Stacks a heading of two labels above a content widget and keeps spacing and fonts in step with
 * the compact flag. The constructor builds the layouts once, and restyle applies what depends on
 * the flag. Later events lead to restyle only when the flag has flipped.
 */
#include "Kadro2PanelUI/Components/Cards/SectionPanel.h"

#include "Kadro2PanelUI/Components/Cards/StartIsCompact.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kadro {

SectionPanel::SectionPanel(const QString& title, const QString& subtitle, QWidget* content, QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)), heading_(new QVBoxLayout), title_(new QLabel(title)),
      subtitle_(new QLabel(subtitle)), content_(content) {
    column_->setContentsMargins(0, 0, 0, 0);
    heading_->setContentsMargins(0, 0, 0, 0);
    subtitle_->setWordWrap(true);
    heading_->addWidget(title_);
    heading_->addWidget(subtitle_);
    column_->addLayout(heading_);
    // Clears an explicit minimum width, which leaves the content's own minimumSizeHint to decide
    // how narrow the section can get.
    content->setMinimumWidth(0);
    // The stretch of 1 gives spare height to the content rather than to the heading.
    column_->addWidget(content, 1);
    column_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    compact_ = StartIsCompact::read(*this);
    // Has to come after the labels and layouts are built and the flag is read, since it uses them
    // all.
    restyle();
}

bool SectionPanel::event(QEvent* event) {
    if (StartIsCompact::isChange(*event) && StartIsCompact::read(*this) != compact_) {
        compact_ = !compact_;
        restyle();
    }
    return QWidget::event(event);
}

void SectionPanel::restyle() {
    column_->setSpacing(compact_ ? 10 : 18);
    heading_->setSpacing(compact_ ? 2 : 5);
    title_->setFont(PanelFont::of(compact_ ? TextStyle::title3 : TextStyle::title2, QFont::DemiBold));
    QFont titleFont = title_->font();
    // Letter spacing is part of the font, so it is set after the new font is chosen; setting that
    // font replaces the earlier spacing.
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, compact_ ? 0 : -0.2);
    title_->setFont(titleFont);
    subtitle_->setFont(PanelFont::of(compact_ ? TextStyle::subheadline : TextStyle::callout));
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, PanelColors::label(*this));
    title_->setPalette(titlePalette);
    QPalette subtitlePalette = subtitle_->palette();
    subtitlePalette.setColor(QPalette::WindowText, PanelColors::secondaryLabel(*this));
    subtitle_->setPalette(subtitlePalette);
}

} // namespace kadro
