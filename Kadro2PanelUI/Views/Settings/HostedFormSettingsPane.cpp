/*
 * Stacks three layers, the web form, a spinner and a failure message, and shows or hides them
 * according to one shared model. The web view reports its navigation to the model, the model's
 * notices queue `refresh`, and `refresh` brings all layers in line with the state. "Try again"
 * takes the same route: it changes only the model, and the next refresh makes the web view load
 * again.
 */
#include "Kadro2PanelUI/Views/Settings/HostedFormSettingsPane.h"

#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/EmbeddedFormModel.h"
#include "Kadro2PanelUI/Views/Settings/EmbeddedFormWebView.h"
#include "Kadro2PanelUI/Views/Settings/SettingsLabel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsWindowStyle.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kadro {
namespace {

constexpr int formFadeMilliseconds = 250;

QLabel* formLabel(const QString& text, TextStyle style, const QColor& colour) {
    auto* label = SettingsLabel::make(text, style, style == TextStyle::headline ? QFont::DemiBold : QFont::Normal,
                                      colour, true);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// Centres `widget` in a layer of the pane that lets clicks through around it.
QWidget* centred(QWidget* widget) {
    auto* layer = new QWidget;
    auto* column = new QVBoxLayout(layer);
    column->addStretch(1);
    column->addWidget(widget, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return layer;
}

} // namespace

// The model exists even when the address does not parse. It then holds a failure from the start,
// no web view is made and "Try again" stays hidden.
HostedFormSettingsPane::HostedFormSettingsPane(const QString& urlString, QWidget* parent)
    : QWidget(parent), model_(std::make_shared<EmbeddedFormModel>(EmbeddedFormModel::parsed(urlString))) {
    SettingsWindowStyle::fillWithBackground(*this);
    auto* layers = new QStackedLayout(this);
    // Keeps all layers in view at once instead of only the current one; `refresh` decides which
    // are visible.
    layers->setStackingMode(QStackedLayout::StackAll);

    if (model_->url()) {
        webView_ = new EmbeddedFormWebView(*model_->url(), model_);
        // The web view owns the effect once it is set, so `fade_` is valid only as long as
        // `webView_`.
        fade_ = new QGraphicsOpacityEffect(webView_);
        fade_->setOpacity(0);
        webView_->setGraphicsEffect(fade_);
        fadeAnimation_ = new QVariantAnimation(this);
        fadeAnimation_->setDuration(formFadeMilliseconds);
        fadeAnimation_->setEasingCurve(QEasingCurve::OutCubic);
        connect(fadeAnimation_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { fade_->setOpacity(value.toDouble()); });
        layers->addWidget(webView_);
        // Loads while hidden, shown as it fades in. Hidden after the layout takes it, which shows its first
        // layer: shown, its view's surface drew over the pane before any page had painted it.
        webView_->hide();
    }

    auto* bar = new QProgressBar;
    bar->setRange(0, 0); // busy
    bar->setTextVisible(false);
    bar->setFixedSize(48, 8);
    spinner_ = centred(bar);
    layers->addWidget(spinner_);
    failure_ = makeFailureColumn();
    layers->addWidget(failure_);

    // Comes after all layers are built, because `refresh` touches each of them. The direct call
    // below shows the first state, including a failure the web view reported in its constructor,
    // before anything observed the model.
    refresh_ = std::make_unique<QueuedRefresh>(*model_, this, [this] { refresh(); });
    refresh();
}

HostedFormSettingsPane::~HostedFormSettingsPane() = default;

QWidget* HostedFormSettingsPane::makeFailureColumn() {
    auto* column = new QWidget;
    column->setFixedWidth(420);
    auto* layout = BoxLayouts::column(column, {32, 32, 32, 32}, 12);
    const QColor secondary = PanelColors::white(0.55);
    auto* symbol = new SymbolLabel("wifi.exclamationmark", 28, secondary);
    symbol->setFixedSize(28, 28);
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    layout->addWidget(formLabel(failureTitle, TextStyle::headline, PanelColors::white(0.9)));
    failureText_ = formLabel({}, TextStyle::caption, secondary);
    layout->addWidget(failureText_);
    auto* button = new ChromeButton("Try again");
    // Only the model changes here; the reload follows when `refresh` calls `update` on the web
    // view.
    connect(button, &QAbstractButton::clicked, this, [this] { model_->retry(); });
    tryAgain_ = button;
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return centred(column);
}

double HostedFormSettingsPane::formOpacity() const { return fade_ ? fade_->opacity() : 0; }

void HostedFormSettingsPane::refresh() {
    if (webView_) {
        // Runs on every refresh, and loads only if the reload token has moved.
        webView_->update();
        const bool shows = model_->showsForm();
        // Acts only on a change. Otherwise each notice during the 250 ms fade would restart it.
        if (shows != formShown_) {
            formShown_ = shows;
            // A fade still running would overwrite the opacity set below.
            fadeAnimation_->stop();
            webView_->setVisible(shows);
            if (shows) {
                fadeAnimation_->setStartValue(fade_->opacity());
                fadeAnimation_->setEndValue(1.0);
                fadeAnimation_->start();
            } else {
                // Back to transparent, so the next time the form shows it fades in from 0 again.
                fade_->setOpacity(0);
            }
        }
    }
    spinner_->setVisible(model_->showsSpinner());
    const auto& failure = model_->failure();
    // Visible for any failure, also when a form that has loaded fails on a later navigation; the
    // form then stays visible beneath it.
    failure_->setVisible(failure.has_value());
    failureText_->setText(QString::fromStdString(failure.value_or("")));
    tryAgain_->setVisible(model_->canRetry());
    // Brings the message above the other layers, so that the form cannot cover it or its button.
    if (failure) failure_->raise();
}

} // namespace kadro
