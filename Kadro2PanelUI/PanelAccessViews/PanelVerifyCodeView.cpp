/*
 * Typing goes into a hidden line edit, from there to the model, and comes back through refresh(),
 * which redraws the widgets from the model's state. The model decides which characters stay, so
 * the field's own text is provisional until the next refresh. Focus changes of the field are
 * passed to the model as well, because the outlined cell depends on them.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelVerifyCodeView.h"

#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/PanelAccessViews/AccountWidgets.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelAuthCard.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelCodeCells.h"

#include <QEvent>
#include <QVBoxLayout>

namespace kadro {

PanelVerifyCodeView::PanelVerifyCodeView(PanelAccess& access, std::string email, std::function<void()> onBack,
                                         QWidget* parent)
    : QWidget(parent), model_(access, std::move(email)), refresh_(model_, this, [this] { refresh(); }) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new PanelAuthCard(20, 14, 20, QColor(), this);
    outer->addWidget(card);

    // The field takes all typing; the cells drawn over it only mirror its text.
    auto* digits = new QWidget(card);
    field_ = new QLineEdit(digits);
    // One pixel is enough to hold the focus and the text; a hidden widget could not take keyboard
    // focus.
    field_->setGeometry(0, 0, 1, 1);
    field_->setFrame(false);
    field_->setStyleSheet("QLineEdit { background: transparent; color: transparent; border: none; }");
    field_->installEventFilter(this);
    // The cells hand the focus back to the field through this callback, so typing goes on there.
    cells_ = new PanelCodeCells(model_, [this] { field_->setFocus(Qt::MouseFocusReason); }, digits);
    auto* digitsLayout = new QVBoxLayout(digits);
    digitsLayout->setContentsMargins(0, 0, 0, 0);
    digitsLayout->addWidget(cells_);
    cells_->raise();
    card->add(digits);

    message_ = AccountWidgets::text("", TextStyle::footnote, AccountWidgets::Ink::red, QFont::Light, card);
    // Plain text keeps Qt from reading markup into an error description.
    message_->setTextFormat(Qt::PlainText);
    message_->setContentsMargins(5, 0, 0, 0);
    card->add(message_);

    verify_ = new KadroCTAButton("Verify", KadroCTAStyle{true, false}, card);
    verify_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    spinner_ = AccountWidgets::spinner(14, verify_);
    card->add(verify_);
    resend_ = AccountWidgets::link("Resend code", TextStyle::footnote, AccountWidgets::Ink::secondary, card);
    card->add(resend_, Qt::AlignHCenter);
    back_ = AccountWidgets::link("Back to Sign Up", TextStyle::footnote, AccountWidgets::Ink::tertiary, card);
    card->add(back_, Qt::AlignHCenter);

    // textEdited fires for the user's changes only. With textChanged, the setText in refresh()
    // would feed the model's own digits back into edit, which would remove the message and submit
    // a full code again.
    QObject::connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.edit(text.toStdString());
    });
    QObject::connect(field_, &QLineEdit::returnPressed, this, [this] { model_.submit(); });
    QObject::connect(verify_, &QAbstractButton::clicked, this, [this] { model_.submit(); });
    QObject::connect(resend_, &QPushButton::clicked, this, [this] { model_.resend(); });
    QObject::connect(back_, &QPushButton::clicked, this, [onBack = std::move(onBack)] {
        if (onBack) onBack();
    });
    refresh();
}

void PanelVerifyCodeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    field_->setFocus(Qt::OtherFocusReason);
    // In a window that is not active yet the FocusIn event comes later, so the model is told here
    // and the first cell is outlined from the start.
    model_.setFocused(true);
}

bool PanelVerifyCodeView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        model_.setFocused(event->type() == QEvent::FocusIn);
    // The event is only observed; the field still has to handle it to show and keep its focus.
    return QWidget::eventFilter(watched, event);
}

void PanelVerifyCodeView::refresh() {
    const QString code = QString::fromStdString(model_.code());
    // Puts back what the model kept: after typing "12a" the field returns to "12". An equal text
    // is left alone, since setText would move the cursor to the end and drop the selection and
    // undo history.
    if (field_->text() != code) field_->setText(code);
    message_->setVisible(model_.error().has_value());
    message_->setText(QString::fromStdString(model_.error().value_or("")));
    verify_->setText(model_.isVerifying() ? "" : "Verify");
    // Blocks the button only; Return in the field still reaches submit(), which ignores it while a
    // verification runs.
    verify_->setEnabled(!model_.isVerifying());
    spinner_->setVisible(model_.isVerifying());
    // The spinner is a plain child of the button, outside any layout, so it is centred by hand: 14
    // wide in a 200 wide button, it sits at x = 93.
    spinner_->move((verify_->width() - spinner_->width()) / 2, (verify_->height() - spinner_->height()) / 2);
    resend_->setText(QString::fromStdString(model_.resendTitle()));
    resend_->setEnabled(!model_.justResent());
    AccountWidgets::setInk(*resend_, model_.justResent() ? AccountWidgets::Ink::tertiary
                                                         : AccountWidgets::Ink::secondary);
    // The field's text is transparent and the cells are painted, so the digits are also given to
    // assistive tools as text.
    cells_->setAccessibleDescription(code);
    cells_->update();
}

} // namespace kadro
