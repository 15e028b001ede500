#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFSampleRateBanner.h"

#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFBannerTexts.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFLook.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kadro {

namespace look = multi_aaf_look;

MultiAAFSampleRateBanner::MultiAAFSampleRateBanner(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(12);
    row->addWidget(new SymbolLabel("info.circle.fill", 20, look::secondary(), this));
    auto* text = new QLabel(MultiAAFBannerTexts::sampleRateMessage, this);
    text->setWordWrap(true);
    text->setFont(look::font(TextStyle::callout, QFont::Medium));
    look::colour(*text, look::secondary());
    row->addWidget(text, 1);
}

void MultiAAFSampleRateBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    look::paintPlate(painter, rect(), look::white255(8), look::white255(20), 7);
}

} // namespace kadro
