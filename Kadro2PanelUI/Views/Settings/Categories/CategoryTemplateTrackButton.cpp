/*
 * Shows a category's or subcategory's template track as a button and lets the user pick another
 * from a popover. A click first asks the model where to go: to choosing a template, or to the
 * track menu, which opens at once and loads the track list if needed. Changes in the model come
 * back through refresh(), which updates the button and any menu that exists. Both model calls run
 * as coroutines, so the button may be gone before they finish.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTemplateTrackButton.h"

#include "Kadro2PanelUI/Components/Popover/PanelPopover.h"
#include "Kadro2PanelUI/Components/Support/ActivitySpinner.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackMenu.h"

#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"

#include <asio/co_spawn.hpp>

#include <QPainter>

namespace kadro {
namespace {

constexpr int trackIconSide = 14;

// Also serves as the value refresh() compares to see whether the failure shown in the menu is out
// of date.
std::optional<QString> pickerFailureText(const SettingsPanelModel& model) {
    if (!model.pickerFailed()) return std::nullopt;
    return QString::fromUtf8(TemplateTrackButtonState::failureText);
}

} // namespace

CategoryTemplateTrackButton::CategoryTemplateTrackButton(std::shared_ptr<SettingsPanelModel> model,
                                                         SettingsPanelModel::TrackOwner owner,
                                                         std::function<void()> onChooseTemplate, QWidget* parent)
    : QAbstractButton(parent), model_(std::move(model)), owner_(std::move(owner)),
      onChooseTemplate_(std::move(onChooseTemplate)), spinner_(new ActivitySpinner(trackIconSide, this)) {
    setFont(PanelFont::of(TextStyle::body));
    setMinimumHeight(20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    spinner_->setGeometry(0, 3, trackIconSide, trackIconSide);
    connect(this, &QAbstractButton::clicked, this, [this] { press(); });
    refresh_ = std::make_unique<QueuedRefresh>(*model_, this, [this] { refresh(); });
    // Sets up the first state directly, without waiting for a change in the model.
    refresh();
}

// The popover may never have been made; deleting null does nothing.
CategoryTemplateTrackButton::~CategoryTemplateTrackButton() { delete popover_.data(); }

void CategoryTemplateTrackButton::refresh() {
    const auto s = state();
    setEnabled(!s.isOpening);
    setToolTip(QString::fromStdString(s.tooltip));
    spinner_->setVisible(s.icon == TemplateTrackButtonState::Icon::progress);
    if (auto* open = menu()) {
        // The failure text goes in only when a menu is constructed, so a change in it needs a new
        // menu. Otherwise the existing one is kept and just gets the new pick and tracks.
        if (pickerFailureText(*model_) != shownFailure_)
            popover_->setContent(makeMenu());
        else
            open->setChoice(s.picked, model_->landedPickerTracks());
    }
    update();
}

TemplateTrackMenu* CategoryTemplateTrackButton::menu() const {
    // The cast holds because each setContent() call here passes the result of makeMenu().
    return popover_ ? static_cast<TemplateTrackMenu*>(popover_->content()) : nullptr;
}

void CategoryTemplateTrackButton::press() {
    // The guarded pointer turns null if the button is destroyed while the route is being read, and
    // the captured model stays alive until then. onChooseTemplate_ is copied, so choosing a
    // template works even without the button.
    QPointer<CategoryTemplateTrackButton> self(this);
    auto model = model_;
    asio::co_spawn(MainExecutor::get(), model->routeTrackPicker(owner_),
                   [self, model, choose = onChooseTemplate_](std::exception_ptr error,
                                                             SettingsPanelModel::TrackPickerRoute route) {
                       if (error) return logTaskFailure("template track read", error);
                       if (route == SettingsPanelModel::TrackPickerRoute::needsTemplate && choose) return choose();
                       if (route == SettingsPanelModel::TrackPickerRoute::showPicker && self) self->presentMenu();
                   });
}

// Does nothing while the menu is visible. A popover that was hidden earlier is deleted and built
// anew with the current state.
void CategoryTemplateTrackButton::presentMenu() {
    if (isPresented()) return;
    delete popover_.data();
    popover_ = new PanelPopover(*this, {});
    popover_->setContent(makeMenu());
    popover_->open();
    // Tracks already loaded are used as they are. Otherwise the menu is open while the list loads,
    // and the result reaches it through refresh().
    if (model_->pickerTracks()) return;
    auto model = model_;
    asio::co_spawn(MainExecutor::get(), model->loadPickerTracks(), [model](std::exception_ptr error) {
        if (error) logTaskFailure("template track list", error);
    });
}

QWidget* CategoryTemplateTrackButton::makeMenu() {
    // Recorded together with building the menu, so it matches the text that menu displays.
    shownFailure_ = pickerFailureText(*model_);
    return new TemplateTrackMenu("None", state().picked, model_->landedPickerTracks(), shownFailure_,
                                 [this](const std::optional<std::string>& name) { pick(name); });
}

void CategoryTemplateTrackButton::pick(const std::optional<std::string>& name) {
    // The pick rebuilds this button: close the menu first, and keep what the pick needs.
    if (popover_) popover_->hide();
    TemplateTrackButtonState::pick(*model_, owner_, name);
}

void CategoryTemplateTrackButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // Keeps the spinner over the place where paintEvent() draws the icon: at height 30 both start
    // at y = 8.
    spinner_->move(0, (height() - trackIconSide) / 2);
}

void CategoryTemplateTrackButton::paintEvent(QPaintEvent*) {
    const auto s = state();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF icon(0, (height() - trackIconSide) / 2.0, trackIconSide, trackIconSide);
    const QColor secondary = PanelColors::secondaryInk(), tertiary = PanelColors::tertiaryInk();
    // No icon is painted in the progress state, because the spinner fills that space.
    if (s.icon == TemplateTrackButtonState::Icon::none)
        norvi::editor::EditorIcons::paint(painter, "minus.circle", icon, tertiary);
    else if (s.icon == TemplateTrackButtonState::Icon::routed)
        norvi::editor::EditorIcons::paint(painter, "checkmark.circle.fill", icon, PanelColors::kadroARGB(s.iconColour));
    painter.setFont(font());
    painter.setPen(s.isTitleTertiary ? tertiary : secondary);
    // The title starts 14 + 6 = 20 pixels in, so a button 120 wide leaves 100 for it before it is
    // cut with an ellipsis.
    const QRect text = rect().adjusted(trackIconSide + 6, 0, 0, 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(QString::fromStdString(s.title), Qt::ElideRight, text.width()));
}

bool CategoryTemplateTrackButton::isPresented() const { return popover_ && popover_->isVisible(); }

PanelPopover* CategoryTemplateTrackButton::popover() const { return popover_.data(); }

} // namespace kadro
