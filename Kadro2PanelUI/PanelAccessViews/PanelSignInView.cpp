/*
 * Builds the sign-in page once and afterwards redraws it from the model. Input goes to the model
 * through its setters and actions; refresh, hooked to both the model and the account state, writes
 * the result back into the widgets. The form card and the code view take turns in one slot, the
 * code view being made when its step begins and dropped when it ends. The first show starts the
 * entrance, and shownScreen_ keeps the step last drawn, so that a later refresh can tell a change
 * of step from a plain update.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelSignInView.h"

#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/EntranceRise.h"
#include "Kadro2PanelUI/Components/Support/FadeVisibility.h"
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/PanelAccessViews/AccountWidgets.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelAuthCard.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelFitRow.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelGoogleButton.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelTabMonitor.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelVerifyCodeView.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kadro {

namespace {

using Field = PanelSignInModel::Field;
using Screen = PanelSignInModel::Screen;
using Ink = AccountWidgets::Ink;

QColor fieldTint(const QWidget& widget) { return PanelColors::withOpacity(PanelColors::secondaryLabel(widget), 0.18); }

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // The leading dot limits the rule to QFrame itself and leaves out subclasses such as QLabel.
    line->setStyleSheet(".QFrame { color: rgba(128,128,128,60); }");
    return line;
}

QFont largeTitle() {
    QFont font = PanelFont::of(TextStyle::title2, QFont::Bold);
    font.setPointSize(PanelFont::pointSize(TextStyle::title2) + 8);
    return font;
}

} // namespace

PanelSignInView::PanelSignInView(PanelAccess& access, QString leaveTitle, std::function<void()> onLeave,
                                 QWidget* parent)
    : QWidget(parent), model_(access), onLeave_(std::move(onLeave)), refresh_(model_, this, [this] { refresh(); }),
      accessRefresh_(access, this, [this] { refresh(); }) {
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page grows to the height of the viewport, which gives the stretches above and below the
    // content room to centre it. A taller page can still scroll, though no bar is shown.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* page = new QWidget(scroll);
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(16, 24, 16, 24);
    auto* column = new QWidget(page);
    // In a wider panel the layout centres a widget that has reached its maximum width: at 500 wide
    // the margins leave 468, the column takes 360 and 54 remain on each side.
    column->setMaximumWidth(360);
    centring->addWidget(column);
    auto* rows = BoxLayouts::column(column, {}, 17);
    rows->addStretch(1);

    title_ = new QLabel(column);
    title_->setFont(largeTitle());
    title_->setAlignment(Qt::AlignHCenter);
    title_->setWordWrap(true);
    subtitle_ = AccountWidgets::text("", TextStyle::subheadline, Ink::secondary, QFont::Normal, column);
    subtitle_->setAlignment(Qt::AlignHCenter);
    subtitle_->setContentsMargins(12, 0, 12, 0);
    auto* header = new QVBoxLayout;
    header->addWidget(title_);
    header->addWidget(subtitle_);
    rows->addLayout(header);

    cardSlot_ = new QWidget(column);
    auto* slotLayout = new QVBoxLayout(cardSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    formCard_ = buildForm(cardSlot_);
    slotLayout->addWidget(formCard_);
    rows->addWidget(cardSlot_);
    rows->addStretch(1);
    rows->addWidget(buildFooter(column, leaveTitle));
    scroll->setWidget(page);

    tabMonitor_ = new PanelTabMonitor(*this, [this](bool backward) { model_.moveFocus(backward); });
    // The first show brings the header, the fields, the primary button and the switch row in, in turn.
    const std::pair<QWidget*, int> entering[] = {{title_, 0}, {subtitle_, 0}, {fieldsBlock_, 1}, {primary_, 2}, {switchRow_, 3}};
    // The index multiplies entranceStagger, so title and subtitle share a value of zero and the
    // switch row gets three times the stagger.
    for (const auto& [widget, index] : entering)
        entrance_.push_back(std::make_unique<EntranceRise>(*widget, entranceSpring, entranceStagger * index, entranceRise));
    // Fills the widgets before they are shown. No step is recorded yet, because the model has not
    // appeared.
    refresh();
}

PanelSignInView::~PanelSignInView() = default;

QLineEdit* PanelSignInView::makeField(Field field, const QString& placeholder, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    edit->setFrame(false);
    edit->setFixedHeight(24);
    edit->setStyleSheet("QLineEdit { background: transparent; }");
    PanelColors::keepPanelPalette(*edit);
    edit->installEventFilter(this);
    // refreshFields looks up all five fields with at, which throws for a missing one, so each must
    // be registered here before the first refresh.
    fields_[field] = edit;
    // textEdited reports typing but not setText, so the texts that refreshFields writes do not
    // come back as edits.
    QObject::connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        auto value = text.toStdString();
        switch (field) {
        case Field::firstName: model_.setFirstName(value); break;
        case Field::lastName: model_.setLastName(value); break;
        case Field::email: model_.setEmail(value); break;
        case Field::password: model_.setPassword(value); break;
        case Field::confirm: model_.setConfirm(value); break;
        }
    });
    const bool isPassword = field == Field::password || field == Field::confirm;
    QObject::connect(edit, &QLineEdit::returnPressed, this, [this, isPassword] {
        // Return in a password row submits even an incomplete form, so that the message line names
        // the problem. In the other fields it follows the primary button's enabled state. While a
        // request runs, submit itself returns.
        if (isPassword || model_.isPrimaryEnabled()) model_.submit();
    });
    return edit;
}

QWidget* PanelSignInView::buildFields(QWidget* parent) {
    auto* block = new QWidget(parent);
    auto* rows = BoxLayouts::column(block, {}, 6);

    nameRow_ = new PanelFitRow(8, 6, block);
    for (auto [field, placeholder] : {std::pair{Field::firstName, "First Name"}, {Field::lastName, "Last Name"}}) {
        auto* card = new PanelAuthCard(12, 5, 11, fieldTint(*block), nameRow_);
        card->setMinimumWidth(130);
        card->add(makeField(field, placeholder, card));
        nameRow_->add(card, true);
    }
    rows->addWidget(nameRow_);

    auto* group = new PanelAuthCard(12, 5, 11, fieldTint(*block), block);
    group->add(makeField(Field::email, "Email", group));
    group->add(divider(group));
    auto* passwordRow = new QWidget(group);
    auto* passwordLayout = new QHBoxLayout(passwordRow);
    passwordLayout->setContentsMargins(0, 0, 0, 0);
    passwordLayout->addWidget(makeField(Field::password, "Password", passwordRow));
    eye_ = AccountWidgets::link("", TextStyle::footnote, Ink::secondary, passwordRow);
    QObject::connect(eye_, &QPushButton::clicked, this, [this] { model_.toggleHidesPassword(); });
    passwordLayout->addWidget(eye_);
    group->add(passwordRow);
    confirmDivider_ = divider(group);
    group->add(confirmDivider_);
    confirmRow_ = makeField(Field::confirm, "Confirm Password", group);
    group->add(confirmRow_);
    rows->addWidget(group);

    auto* messageRow = new QHBoxLayout;
    message_ = AccountWidgets::text("", TextStyle::footnote, Ink::red, QFont::Light, block);
    // The message can be the text of a failed request; as plain text, characters that look like
    // markup are shown as they are.
    message_->setTextFormat(Qt::PlainText);
    message_->setContentsMargins(5, 0, 0, 0);
    messageRow->addWidget(message_, 1, Qt::AlignTop);
    messageFade_ = std::make_unique<FadeVisibility>(*message_, messageMotion());
    forgot_ = AccountWidgets::link("Forgot password", TextStyle::footnote, Ink::secondary, block);
    QObject::connect(forgot_, &QPushButton::clicked, this, [this] {
        // The page is optional and is asked for at the click, so nothing opens if there is none by
        // then.
        if (auto page = model_.access().passwordResetPage()) PanelAccess::openInBrowser(*page);
    });
    messageRow->addWidget(forgot_, 0, Qt::AlignTop | Qt::AlignRight);
    rows->addLayout(messageRow);
    return block;
}

QWidget* PanelSignInView::buildForm(QWidget* parent) {
    auto* card = new PanelAuthCard(20, 17, 20, QColor(), parent);
    fieldsBlock_ = buildFields(card);
    card->add(fieldsBlock_);
    // The box and its wrapping label: a check box's own text never wraps.
    offersRow_ = new QWidget(card);
    auto* offersLayout = new QHBoxLayout(offersRow_);
    offersLayout->setContentsMargins(0, 0, 0, 0);
    offers_ = new QCheckBox(offersRow_);
    // The box has no text of its own, so a screen reader needs the label's sentence repeated here.
    offers_->setAccessibleName("I want to receive exclusive offers and news via email.");
    // toggled also fires when refresh sets the box; the round trip ends in the model's assign,
    // which drops an equal value.
    QObject::connect(offers_, &QCheckBox::toggled, this, [this](bool on) { model_.setWantsOffers(on); });
    offersLayout->addWidget(offers_, 0, Qt::AlignTop);
    offersLayout->addWidget(AccountWidgets::text("I want to receive exclusive offers and news via email.",
                                                 TextStyle::footnote, Ink::secondary, QFont::Normal, offersRow_),
                            1);
    card->add(offersRow_);

    primary_ = new KadroCTAButton("Sign Up", KadroCTAStyle{true, false}, card);
    primary_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The spinner is a child of the button but in no layout, so refresh places it by hand.
    spinner_ = AccountWidgets::spinner(14, primary_);
    QObject::connect(primary_, &QAbstractButton::clicked, this, [this] { model_.submit(); });
    card->add(primary_);

    // The browser sign-in writes to the model's message, so both ways of signing in share one
    // message line, and starting one in the browser clears what the form last reported.
    google_ = new PanelGoogleButton(model_.access(), [this](auto message) { model_.setError(std::move(message)); },
                                    card);
    card->add(google_);

    switchRow_ = new PanelFitRow(6, 2, card);
    switchPrompt_ = AccountWidgets::text("", TextStyle::subheadline, Ink::secondary, QFont::Normal, switchRow_);
    switchPrompt_->setWordWrap(false);
    switchButton_ = AccountWidgets::link("", TextStyle::subheadline, Ink::primary, switchRow_);
    QObject::connect(switchButton_, &QPushButton::clicked, this, [this] { model_.switchScreen(); });
    switchRow_->add(switchPrompt_);
    switchRow_->add(switchButton_);
    card->add(switchRow_);
    return card;
}

QWidget* PanelSignInView::buildFooter(QWidget* parent, const QString& leaveTitle) {
    auto* footer = new QWidget(parent);
    auto* rows = BoxLayouts::column(footer, {}, 7);
    // Without a leave callback the button is not made and leave_ is not assigned here; the footer
    // then begins with the legal line.
    if (onLeave_) {
        leave_ = new KadroCTAButton(leaveTitle, KadroCTAStyle{false, true}, footer);
        leave_->setFont(PanelFont::of(TextStyle::subheadline));
        QObject::connect(leave_, &QAbstractButton::clicked, this, [this] { onLeave_(); });
        rows->addWidget(leave_, 0, Qt::AlignHCenter);
        rows->addSpacing(6);
    }
    auto* legal = new QHBoxLayout;
    legal->setSpacing(8);
    legal->addStretch(1);
    for (const char* text : {"Privacy Policy", "•", "Terms of Service"})
        legal->addWidget(AccountWidgets::text(text, TextStyle::subheadline, Ink::secondary, QFont::Normal, footer));
    legal->addStretch(1);
    rows->addLayout(legal);
    auto* small = AccountWidgets::text("By continuing you accept the Terms of Service and the Privacy Policy.",
                                       TextStyle::footnote, Ink::tertiary, QFont::Light, footer);
    small->setAlignment(Qt::AlignHCenter);
    rows->addWidget(small);
    return footer;
}

void PanelSignInView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Read before appear, which sets the flag; read afterwards it would be true on the first show
    // too and the entrance would not run.
    const bool first = !model_.hasAppeared();
    model_.appear();
    if (!first) return;
    // The step the first show opens on comes without a change of step.
    shownScreen_.reset();
    // Called directly, so the widgets already match the opening step when the entrance starts.
    refresh();
    for (const auto& row : entrance_) row->start();
}

// An accepted press stops here; a click on the empty background does not go on to the parent
// widget.
void PanelSignInView::mousePressEvent(QMouseEvent* event) { event->accept(); }

bool PanelSignInView::eventFilter(QObject* watched, QEvent* event) {
    // Focus gained by a click or by code is copied into the model, so that moveFocus goes on from
    // the field in use. The event is only observed and still reaches the field.
    if (event->type() == QEvent::FocusIn)
        for (const auto& [field, edit] : fields_)
            if (edit == watched) model_.setFocus(field);
    return QWidget::eventFilter(watched, event);
}

void PanelSignInView::refreshFields() {
    const bool signingUp = model_.screen() == Screen::signUp;
    const std::map<Field, std::string> texts = {{Field::firstName, model_.firstName()},
                                                {Field::lastName, model_.lastName()},
                                                {Field::email, model_.email()},
                                                {Field::password, model_.password()},
                                                {Field::confirm, model_.confirm()}};
    for (const auto& [field, text] : texts) {
        auto* edit = fields_.at(field);
        // Written only when different, because setText moves the cursor to the end and drops the
        // undo history, which would disturb typing in the middle of a text.
        if (edit->text().toStdString() != text) edit->setText(QString::fromStdString(text));
    }
    // Both password fields share one mode. On sign-in it is hidden whatever hidesPassword says, so
    // passwords revealed on sign-up are covered again after the switch, where the Show link is
    // hidden as well.
    const auto echo = model_.passwordIsSecure() ? QLineEdit::Password : QLineEdit::Normal;
    fields_.at(Field::password)->setEchoMode(echo);
    fields_.at(Field::confirm)->setEchoMode(echo);
    nameRow_->setVisible(signingUp);
    confirmRow_->setVisible(signingUp);
    confirmDivider_->setVisible(signingUp);
    eye_->setVisible(signingUp);
    eye_->setText(model_.hidesPassword() ? "Show" : "Hide");
    eye_->setToolTip(model_.hidesPassword() ? "Show passwords" : "Hide passwords");
    // A field that already has focus is left alone, and a hidden page does not ask for it. The tab
    // reason makes the line edit select its text, as a real Tab would.
    if (auto focus = model_.focus(); focus && !fields_.at(*focus)->hasFocus() && isVisible())
        fields_.at(*focus)->setFocus(Qt::TabFocusReason);
}

void PanelSignInView::refreshStep() {
    const bool verifying = model_.screen() == Screen::verify;
    formCard_->setVisible(!verifying);
    if (verifying && !verify_) {
        // A new view is made each time the step begins, so it receives the address as it stands
        // now, for instance after going back and correcting it.
        verify_ = new PanelVerifyCodeView(model_.access(), model_.verifyEmail(), [this] { model_.backToSignUp(); },
                                          cardSlot_);
        cardSlot_->layout()->addWidget(verify_);
    } else if (!verifying && verify_) {
        // The fade was made for this view, so its entry goes first; a leftover key could later
        // match a new view at the same address.
        switchFades_.erase(verify_.data());
        // Deletion waits for the event loop, so that the view is not destroyed inside one of its
        // own handlers. It is hidden now to free the slot, and the cleared pointer lets a later
        // step build a new one.
        verify_->hide();
        verify_->deleteLater();
        verify_ = nullptr;
    }
}

// A message comes in with a fade, and one that a change of step clears fades out with the step; edits
// and a starting request clear it at once. A fading message keeps its text.
void PanelSignInView::refreshMessage() {
    const auto& error = model_.error();
    if (error) message_->setText(QString::fromStdString(*error));
    const bool stepChanged = shownScreen_ && *shownScreen_ != model_.screen();
    messageFade_->setShown(error.has_value(), isVisible() && (error.has_value() || stepChanged));
}

const Motion& PanelSignInView::messageMotion() {
    static const Motion motion{350, QEasingCurve(QEasingCurve::InOutCubic)};
    return motion;
}

EntranceRise* PanelSignInView::switchFade(QWidget* row) const {
    // A plain lookup: a row that has not faded in on a switch gives null, and no entry is added.
    const auto found = switchFades_.find(row);
    return found == switchFades_.end() ? nullptr : found->second.get();
}

void PanelSignInView::fadeInAppearing(const std::vector<QWidget*>& wereHidden) {
    for (QWidget* row : wereHidden) {
        // Only rows that the refresh has made visible go on; the name row, still hidden after a
        // switch to sign-in, is skipped.
        if (!row || row->isHidden()) continue;
        auto& fade = switchFades_[row];
        // The fade is made on first need and reused on later switches. The two zeros stand where
        // the entrance passes its stagger and rise.
        if (!fade) fade = std::make_unique<EntranceRise>(*row, switchSpring, 0, 0);
        fade->start();
    }
}

void PanelSignInView::refresh() {
    // The hidden rows are collected before anything below changes them. isHidden looks at a
    // widget's own flag and not at its parents, so a row is not counted merely because the card
    // around it is hidden.
    const std::vector<QWidget*> switched{nameRow_, confirmDivider_, confirmRow_, offersRow_, formCard_};
    std::vector<QWidget*> wereHidden;
    for (QWidget* row : switched)
        if (row->isHidden()) wereHidden.push_back(row);
    // The code view is made and dropped by refreshStep, so it cannot be in the list; its absence
    // beforehand counts as hidden.
    const bool hadVerify = verify_ != nullptr;
    title_->setText(QString::fromStdString(model_.title()));
    subtitle_->setText(QString::fromStdString(model_.subtitle()));
    refreshStep();
    refreshFields();
    const bool signingUp = model_.screen() == Screen::signUp;
    refreshMessage();
    forgot_->setVisible(model_.screen() == Screen::signIn && model_.showsForgotPassword());
    offersRow_->setVisible(signingUp);
    offers_->setChecked(model_.wantsOffers());
    primary_->setText(model_.isBusy() ? "" : QString::fromStdString(model_.primaryTitle()));
    primary_->setEnabled(model_.isPrimaryEnabled());
    spinner_->setVisible(model_.isBusy());
    // Centres the spinner in the button: a 14 by 14 spinner in a button of 200 by 40 goes to 93,
    // 13. The title is blank while busy, so the two do not overlap.
    spinner_->move((primary_->width() - spinner_->width()) / 2, (primary_->height() - spinner_->height()) / 2);
    switchPrompt_->setText(QString::fromStdString(model_.switchPrompt()));
    switchButton_->setText(QString::fromStdString(model_.switchTitle()));
    // A change of step once shown brings its new rows in on the switch spring.
    if (!hadVerify && verify_) wereHidden.push_back(verify_);
    // From sign-in to sign-up, the name, confirm and offers rows fade in together with the
    // divider. The other way none of the listed rows newly appears, so no fade starts.
    if (shownScreen_ && *shownScreen_ != model_.screen() && model_.hasAppeared()) fadeInAppearing(wereHidden);
    // Stored last, because refreshMessage and the fade check compare with the previous step;
    // stored earlier, it would equal the current one and no change would be seen.
    if (model_.hasAppeared()) shownScreen_ = model_.screen();
}

} // namespace kadro
