/*
 * Shows one notification, either as native labels with an optional button or as a web page. The
 * standard form is laid out once, with a fixed width and a height left to the layout. The custom
 * form is sized in a loop: the page reports its content height, fitPage() works out zoom and frame
 * from it, and both are applied to the page and this widget. Link clicks of either form go to
 * onOpenLink_.
 */
#include "Kadro2PanelUI/Notifications/NotificationContentView.h"

#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Notifications/CustomNotificationWebView.h"
#include "Kadro2PanelUI/Notifications/HeightCappedScrollView.h"
#include "Kadro2PanelUI/Notifications/NotificationSizing.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace kadro {

namespace {

QLabel* wrapped(const QString& text, QFont font, Qt::Alignment alignment, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Keeps markup in the text from being interpreted; it appears as the characters it is made of.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

// The body with its line spacing, as rich text of the plain words.
QLabel* body(const QString& text, QFont font, Qt::Alignment alignment, int lineSpacing, QWidget* parent) {
    auto* label = wrapped(QString(), font, alignment, parent);
    // Rich text is needed for the line height, so the words are escaped below to still appear as
    // written.
    label->setTextFormat(Qt::RichText);
    const QString align = alignment & Qt::AlignHCenter ? "center" : "left";
    label->setText(QString("<div style=\"line-height:%1px\" align=\"%2\">%3</div>")
                       .arg(QFontMetrics(font).height() + lineSpacing)
                       .arg(align, text.toHtmlEscaped().replace('\n', "<br>")));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, PanelColors::secondaryLabel(*label));
    label->setPalette(palette);
    return label;
}

} // namespace

NotificationContentView::StandardLayout NotificationContentView::StandardLayout::of(Placement placement) {
    // The values are matched to the layout's fields by position, so their order matters.
    if (placement == Placement::popup) return {36, 440, true, 3, 10, 26};
    return {20, 320, false, 1, 6, 16};
}

NotificationContentView::NotificationContentView(const InAppNotification& notification, Placement placement,
                                                 QSizeF space, OpenLink onOpenLink, QWidget* parent)
    : QWidget(parent), notification_(notification), space_(space), onOpenLink_(std::move(onOpenLink)) {
    if (const auto* standard = notification_.standard())
        buildStandard(*standard, placement, space);
    else
        buildCustom(*notification_.custom(), space);
}

void NotificationContentView::buildStandard(const InAppNotification::Standard& standard, Placement placement,
                                            QSizeF space) {
    const auto layoutOf = StandardLayout::of(placement);
    const Qt::Alignment alignment = layoutOf.centred ? Qt::AlignHCenter : Qt::AlignLeft;
    auto* stack = new QVBoxLayout(this);
    stack->setSpacing(0);
    stack->setContentsMargins(layoutOf.inset, layoutOf.inset, layoutOf.inset, layoutOf.inset);
    const bool popup = placement == Placement::popup;
    if (!standard.title.isEmpty())
        stack->addWidget(wrapped(standard.title,
                                 PanelFont::of(popup ? TextStyle::title : TextStyle::title3, QFont::DemiBold),
                                 alignment, this));
    if (!standard.body.isEmpty()) {
        // The gap belongs between title and body, so a body without a title starts right at the
        // inset.
        if (!standard.title.isEmpty()) stack->addSpacing(layoutOf.gapAboveBody);
        auto* text = body(standard.body, PanelFont::of(popup ? TextStyle::title3 : TextStyle::body),
                          alignment, layoutOf.bodyLineSpacing, nullptr);
        body_ = new HeightCappedScrollView(bodyCap(space.height()), text, this);
        stack->addWidget(body_);
    }
    // The title and URL dereferenced below are optional, and this check is what vouches for them.
    if (standard.hasCallToAction()) {
        stack->addSpacing(layoutOf.gapAboveCallToAction);
        auto* row = new QHBoxLayout;
        // Takes up the free width to the left, so an uncentred button sits at the right edge.
        if (!layoutOf.centred) row->addStretch(1);
        callToAction_ = new KadroCTAButton(*standard.callToActionTitle, KadroCTAStyle{true, false}, this);
        connect(callToAction_, &QAbstractButton::clicked, this,
                [this, url = *standard.callToActionURL] { onOpenLink_(url); });
        row->addWidget(callToAction_, 0, layoutOf.centred ? Qt::AlignHCenter : Qt::AlignRight);
        stack->addLayout(row);
    }
    // The narrower of space and cap wins: with a cap of 320, a space of 326 gives 320 and one of
    // 300 gives 300. A negative space gives 0.
    setFixedWidth(int(std::max(0.0, std::min(space.width(), double(layoutOf.widthCap)))));
}

void NotificationContentView::buildCustom(const InAppNotification::Custom& custom, QSizeF space) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // No height has been measured yet, so this fit only supplies the zoom the page starts with.
    const auto fit = NotificationSizing::fit(custom, std::nullopt, space);
    page_ = new CustomNotificationWebView(
        custom, fit.zoom, [this](const QUrl& url) { onOpenLink_(url); },
        [this](double height) {
            contentHeight_ = height;
            fitPage();
        },
        this);
    layout->addWidget(page_);
    // Gives the widget a size before the first height report arrives.
    fitPage();
}

void NotificationContentView::fitPage() {
    // Uses the latest reported height, or none before the first report, together with the space
    // given at construction.
    const auto fit = NotificationSizing::fit(*notification_.custom(), contentHeight_, space_);
    page_->update(
        *notification_.custom(), fit.zoom, [this](const QUrl& url) { onOpenLink_(url); },
        [this](double height) {
            contentHeight_ = height;
            fitPage();
        });
    // Rounded because a plain cast cuts off the fraction: 325.6 becomes 326, not 325.
    setFixedSize(int(std::round(fit.width)), int(std::round(fit.height)));
}

} // namespace kadro
