/*
 * Stands between the window's close event and the window: the event is refused while the close
 * rules want an answer, and a question card is shown instead. An answer that allows closing queues
 * a fresh close, which passes through the same filter again. watchWindow() has to run first, and
 * again when the panel moves to another window, as the filter sits on one window at a time.
 */
#include "Kadro2PanelUI/Views/Root/PanelCloseGuard.h"

#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"

#include <QCloseEvent>
#include <QMetaObject>
#include <QWidget>

namespace kadro {

PanelCloseGuard::PanelCloseGuard(PanelContentModel& model, QWidget& panel, QWidget& sheet)
    : close_(model), panel_(panel), sheet_(sheet) {}

// The cards observe the flag held here: they go first, one answered but not yet gone too.
PanelCloseGuard::~PanelCloseGuard() {
    delete dialog_.data();
    delete answered_.data();
}

void PanelCloseGuard::watchWindow() {
    QWidget* window = panel_.window();
    // Showing the panel again in the same window changes nothing; in a new window the filter moves
    // over, so the old one no longer asks.
    if (window == window_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    window->installEventFilter(this);
}

bool PanelCloseGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::Close) return false;
    if (close_.mayClose()) return false;
    // Both steps are needed: ignore() tells Qt the close was refused, and returning true keeps the
    // event from the window's own handler.
    event->ignore();
    ask();
    return true;
}

void PanelCloseGuard::ask() {
    // One card at a time: a second close while the card is up is still refused, but adds no second
    // card.
    if (dialog_ || !close_.asked()) return;
    const auto& question = *close_.asked();
    std::vector<KadroDialogButton> buttons;
    for (const auto& choice : question.choices)
        buttons.push_back({QString::fromStdString(choice.label),
                           choice.answer == PanelWindowClose::Answer::keepOpen ? KadroDialogButton::Role::cancel
                           : choice.destructive                                  ? KadroDialogButton::Role::destructive
                                                                                 : KadroDialogButton::Role::standard,
                           choice.isDefault, [this, a = choice.answer] { answer(a); }});
    QWidget& page = sheet_.isVisible() ? sheet_ : panel_;
    flag_.set(true);
    dialog_ = kadroDialog(page, QString::fromStdString(question.title), flag_, QString::fromStdString(question.message),
                          std::move(buttons));
}

void PanelCloseGuard::answer(PanelWindowClose::Answer answer) {
    // The card's own handler runs this: the card goes in the next turn, the window after it.
    delete answered_.data();
    // Moving the card out of dialog_ lets ask() show a new one at once, while the destructor can
    // still reach the old one.
    answered_ = dialog_;
    if (answered_) answered_->deleteLater();
    dialog_ = nullptr;
    if (!close_.answer(answer) || !window_) return;
    // The queued close meets eventFilter() again, so it goes through only if mayClose() holds by
    // then.
    QMetaObject::invokeMethod(window_.data(), &QWidget::close, Qt::QueuedConnection);
}

} // namespace kadro
