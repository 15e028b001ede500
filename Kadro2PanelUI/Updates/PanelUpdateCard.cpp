/*
 * Builds one column of widgets for a release and sizes its notes area. The constructor lays out
 * the heading, the optional notes, the restart hint and the download button. The height of wrapped
 * text depends on its width, so fitNotes runs once during construction and again on each resize.
 * The card starts no download itself: a click is handed to the caller's callback.
 */
#include "Kadro2PanelUI/Updates/PanelUpdateCard.h"

#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Components/Buttons/SymbolButton.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kadro {

namespace {

QLabel* text(const QString& content, TextStyle style, bool secondary, QWidget* parent) {
    auto* label = new QLabel(content, parent);
    // Without this, QLabel guesses the format and would render markup found in a version or in
    // release notes.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(PanelFont::of(style));
    if (secondary) {
        // The palette is copied, changed and set back; WindowText is the role QLabel draws its
        // text with.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, PanelColors::secondaryLabel(*label));
        label->setPalette(palette);
    }
    return label;
}

QScrollArea* scrollingNotes(const QString& notes, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // The label follows the viewport's width, so long lines wrap and the disabled horizontal bar
    // is not missed.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->viewport()->setAutoFillBackground(false);
    auto* body = text(notes, TextStyle::subheadline, false, area);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    area->setWidget(body);
    return area;
}

} // namespace

PanelUpdateCard::PanelUpdateCard(const PanelUpdate& update, const QString& installedVersion,
                                 const QString& displayName, std::function<void()> onDownload,
                                 QWidget* parent)
    : QWidget(parent) {
    auto* layout = BoxLayouts::column(this, {}, 14);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(3);
    heading->addWidget(text(displayName + " " + update.version, TextStyle::headline, false, this));
    heading->addWidget(text("You have " + installedVersion + ".", TextStyle::subheadline, true, this));
    layout->addLayout(heading);

    if (update.notes) {
        notes_ = scrollingNotes(*update.notes, this);
        layout->addWidget(notes_);
        // The card has not been laid out yet, so this height comes from a provisional width and is
        // corrected by resizeEvent.
        fitNotes();
    }

    auto* hint = new QHBoxLayout;
    hint->setSpacing(6);
    auto* symbol = new SymbolButton("arrow.clockwise", 11, this);
    // The button serves as a picture here: clicks pass through it and the Tab key skips it.
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    symbol->setFocusPolicy(Qt::NoFocus);
    symbol->setSymbolColour(PanelColors::secondaryLabel(*this));
    hint->addWidget(symbol, 0, Qt::AlignTop);
    hint->addWidget(
        text("After installing, restart Pro Tools to use the new version.", TextStyle::footnote, true, this),
        1);
    layout->addLayout(hint);

    download_ = new KadroCTAButton("Download " + update.version, KadroCTAStyle{true, false}, this);
    download_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(download_, &QAbstractButton::clicked, this, [onDownload = std::move(onDownload)] {
        // Calling an empty std::function would throw, so a card built without a callback ignores
        // the click.
        if (onDownload) onDownload();
    });
    layout->addWidget(download_);
}

// The notes take their own height up to the cap, and scroll beyond it.
void PanelUpdateCard::fitNotes() {
    if (!notes_) return;
    const int width = std::max(1, this->width()); // the notes fill the card's width
    const int wanted = notes_->widget()->heightForWidth(width);
    // With the cap of 180, a wanted height of 120 stays 120 and one of 400 becomes 180; the floor
    // of 1 also covers the -1 that heightForWidth may return.
    notes_->setFixedHeight(std::min(notesMaximumHeight, std::max(wanted, 1)));
}

void PanelUpdateCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitNotes();
}

} // namespace kadro
