/*
 * Builds the widgets for the bell's list or for one opened page and swaps them when the model
 * changes. Presses go from the row widgets to the model; the model's change notice leads to
 * rebuild(), which compares ids and opened page with what is shown and either repaints or replaces
 * the content. The row widgets hold copies of their row data but a plain reference to the model,
 * which the view keeps alive through its shared pointer. Column widths are spread over several
 * helpers and have to add up to the model's list width.
 */
#include "Kadro2PanelUI/Notifications/NotificationListView.h"

#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"
#include "Kadro2PanelUI/Components/Buttons/SymbolButton.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/LineClamp.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Notifications/HeightCappedScrollView.h"
#include "Kadro2PanelUI/Notifications/NotificationContentView.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kadro {

namespace {

// Dynamic property that marks a row widget with its notification id; row() searches for it.
constexpr const char* rowIdProperty = "kadroNotificationID";

// Makes a label of fixed width, with the text already cut to fit it, so the label itself never
// wraps or widens the row. One line is elided at the end; more lines go through clampedLines().
QLabel* line(const QString& text, QFont font, QColor colour, int lines, double width, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Markup in a notification's text is shown literally, not rendered.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    const QFontMetrics metrics(font);
    QString shown = text;
    if (lines == 1) {
        // simplified() turns line breaks into spaces first, so a title with a break still fits on
        // one line.
        shown = metrics.elidedText(text.simplified(), Qt::ElideRight, int(width));
    } else {
        shown = clampedLines(text, font, width, lines);
        label->setFixedHeight(lines * metrics.lineSpacing()); // every line always reserved
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    label->setText(shown);
    label->setFixedWidth(int(width));
    return label;
}

// A filled dot in the notification orange, transparent when read.
class UnreadDot final : public QWidget {
public:
    // The width of 14 is the dot column that textWidth() subtracts, so a read row keeps the same
    // indent. The dot starts at 6 and is 7 high, which fills the height of 13 and puts it beside
    // the title line.
    UnreadDot(bool unread, QWidget* parent) : QWidget(parent), unread_(unread) { setFixedSize(14, 13); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!unread_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(PanelColors::accent());
        painter.drawEllipse(QRectF(0, 6, 7, 7));
    }

private:
    bool unread_;
};

// One row: custom rows take clicks and highlight under the pointer.
class RowWidget final : public QWidget {
public:
    RowWidget(NotificationListModel& model, const NotificationListModel::Row& row, QWidget* parent)
        : QWidget(parent), model_(model), row_(row) {
        // Stored as qlonglong so that row() can read it back with toLongLong().
        setProperty(rowIdProperty, QVariant::fromValue<qlonglong>(row.notification.id));
        setToolTip(row.toolTip);
        setAccessibleDescription(row.accessibilityValue);
        if (row.isCustom) {
            setCursor(Qt::PointingHandCursor);
            setAccessibleName(row.title);
            setWhatsThis("Opens the notification");
        }
        // Hover tracking makes Qt repaint a custom row when the pointer enters or leaves.
        setAttribute(Qt::WA_Hover, row.isCustom);
    }

protected:
    // Sent for standard rows too; the model ignores their ids.
    void enterEvent(QEnterEvent*) override { model_.pointerEntered(row_.notification.id); }
    void leaveEvent(QEvent*) override { model_.pointerLeft(row_.notification.id); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Opening on release inside the row lets the user cancel by dragging off it before letting
        // go.
        if (row_.isCustom && event->button() == Qt::LeftButton &&
            rect().contains(event->position().toPoint()))
            model_.open(row_.notification);
    }
    void paintEvent(QPaintEvent*) override {
        // An empty hoveredID() compares unequal to every id, so nothing is highlighted without a
        // hover.
        if (!row_.isCustom || model_.hoveredID() != row_.notification.id) return;
        QPainter(this).fillRect(rect(), PanelColors::withOpacity(PanelColors::label(*this), 0.05));
    }

private:
    NotificationListModel& model_;
    NotificationListModel::Row row_;
};

// Returns null for a standard row without a call to action; rowWidget() then leaves the action
// line empty but keeps its height.
QWidget* actionItem(NotificationListModel& model, const NotificationListModel::Row& row, QWidget* parent) {
    if (row.isCustom) {
        auto* open = new QWidget(parent);
        // Clicks on this label fall through to the RowWidget below, whose release handler opens
        // the page. Without it the press would land on the symbol button.
        open->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = BoxLayouts::row(open, {}, 4);
        auto* text = line("Open", PanelFont::of(TextStyle::callout, QFont::DemiBold), PanelColors::accent(),
                          1, 40, open);
        auto* symbol = new SymbolButton("arrow.up.left.and.arrow.down.right", 11, open);
        symbol->setSymbolColour(PanelColors::accent());
        layout->addWidget(text);
        layout->addWidget(symbol);
        return open;
    }
    if (!row.callToActionTitle) return nullptr;
    auto* button = new KadroCTAButton(*row.callToActionTitle, KadroCTAStyle{true, false}, parent);
    // The notification is captured by value because the row passed in is gone once makeList()
    // ends. With the row widget as context, the connection ends when that widget is destroyed.
    QObject::connect(button, &QAbstractButton::clicked, parent,
                     [&model, n = row.notification] { model.openCallToAction(n); });
    return button;
}

QWidget* rowWidget(NotificationListModel& model, const NotificationListModel::Row& row, QWidget* parent) {
    auto* widget = new RowWidget(model, row, parent);
    // The columns add up to the list width: 16 + 14 + 252 + 22 + 16 = 320 at the cap. Change a
    // margin or a fixed width here and textWidth() has to change with it.
    auto* outer = BoxLayouts::row(widget, {16, 11, 16, 11}, 0);
    outer->addWidget(new UnreadDot(row.isUnread, widget), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    const double textWidth = model.textWidth();
    column->addWidget(line(row.title, PanelFont::of(TextStyle::headline), PanelColors::label(*widget), 1,
                           textWidth, widget));
    column->addWidget(line(row.body, PanelFont::of(TextStyle::callout), PanelColors::secondaryLabel(*widget),
                           2, textWidth, widget));
    auto* action = new QHBoxLayout;
    action->setContentsMargins(0, 4, 0, 0);
    action->addStretch(1);
    if (auto* item = actionItem(model, row, widget)) action->addWidget(item, 0, Qt::AlignVCenter);
    auto* actionHolder = new QWidget(widget);
    actionHolder->setLayout(action);
    // 28 for the item plus the 4 of top margin set above. The size is fixed even when there is no
    // item, so rows with and without an action are equally tall.
    actionHolder->setFixedSize(int(textWidth), 28 + 4);
    column->addWidget(actionHolder);
    outer->addLayout(column);

    auto* remove = new SymbolButton("xmark", 10, widget);
    remove->setFixedSize(18, 18);
    remove->setSymbolColour(PanelColors::withOpacity(PanelColors::label(*widget), 0.3));
    remove->setToolTip("Remove this notification");
    remove->setAccessibleName("Remove notification");
    remove->setObjectName("remove");
    // This only reports the wish; the row goes once setNotifications() delivers a list without it.
    QObject::connect(remove, &QAbstractButton::clicked, widget,
                     [&model, n = row.notification] { model.dismiss(n); });
    auto* removeColumn = new QVBoxLayout;
    removeColumn->addWidget(remove, 0, Qt::AlignTop | Qt::AlignRight);
    auto* removeHolder = new QWidget(widget);
    removeHolder->setLayout(removeColumn);
    removeColumn->setContentsMargins(0, 0, 0, 0);
    removeHolder->setFixedWidth(22);
    outer->addWidget(removeHolder, 0, Qt::AlignTop);
    widget->setFixedWidth(int(model.listWidth()));
    return widget;
}

// A one-point rule between rows.
QWidget* divider(QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFixedHeight(1);
    // The rule is nothing but its background, filled with the Window colour set below.
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, PanelColors::white(0.1));
    rule->setPalette(palette);
    return rule;
}

} // namespace

NotificationListView::NotificationListView(std::shared_ptr<NotificationListModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The view takes its size from its content, so it grows and shrinks as list and page replace
    // each other.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // rebuild() reads the model's current state, so it has to run after the change, while the
    // model gives notice before it.
    refresh_ = std::make_unique<QueuedRefresh>(*model_, this, [this] { rebuild(); });
    rebuild();
}

// Defined here because the header only declares QueuedRefresh, and the unique pointer needs the
// full type to delete it.
NotificationListView::~NotificationListView() = default;

QWidget* NotificationListView::row(std::int64_t id) const {
    for (auto* child : findChildren<QWidget*>())
        if (child->property(rowIdProperty).toLongLong() == id && child->property(rowIdProperty).isValid())
            return child;
    return nullptr;
}

// A new list of ids builds the list anew, at its top; a hover change only repaints.
void NotificationListView::rebuild() {
    std::vector<std::int64_t> ids;
    for (const auto& n : model_->notifications())
        ids.push_back(n.id);
    // The page's id is part of the comparison, since opening or closing a page leaves the list of
    // ids unchanged.
    const auto page = model_->openedPage() ? std::optional(model_->openedPage()->id) : std::nullopt;
    if (shown_ && ids == shownIDs_ && page == shownPage_) {
        // Each row paints its own highlight, so the repaint is asked of every descendant.
        for (auto* child : shown_->findChildren<QWidget*>())
            child->update();
        return;
    }
    // Deleted later rather than at once, so a widget in the old content that is still handling an
    // event stays valid until control is back in the event loop.
    if (shown_) shown_->deleteLater();
    shownIDs_ = ids;
    shownPage_ = page;
    shown_ = model_->openedPage() ? makePage(*model_->openedPage()) : makeList();
    layout()->addWidget(shown_);
}

QWidget* NotificationListView::makeList() {
    auto* rows = new QWidget;
    auto* stack = BoxLayouts::column(rows, {}, 0);
    bool first = true;
    for (const auto& row : model_->rows()) {
        // exchange() returns the old value, so only the first row goes without a divider above it:
        // three rows get two rules.
        if (!std::exchange(first, false)) stack->addWidget(divider(rows));
        stack->addWidget(rowWidget(*model_, row, rows));
    }
    // The scroll area is given the full height of the model's space, as the list has no back
    // button above it.
    auto* area = new HeightCappedScrollView(model_->space().height(), rows, this);
    area->setFixedWidth(int(model_->listWidth()));
    return area;
}

QWidget* NotificationListView::makePage(const InAppNotification& notification) {
    auto* page = new QWidget(this);
    auto* stack = BoxLayouts::column(page, {}, 0);
    // Works out the button's look from its state: the text dims from 0.55 to 0.4 while pressed,
    // the fill has zero opacity, and a disabled button is drawn at half opacity.
    const auto backLook = [](bool isEnabled, bool isPressed) {
        PlateLook look;
        look.text = PanelInk::label(isPressed ? 0.4 : 0.55);
        look.fill = PanelInk::label(0);
        look.horizontalPadding = 12;
        // The same constant that pageSpace() subtracts, so button and page together fit the space.
        look.minimumHeight = int(NotificationListModel::backButtonHeight);
        look.opacity = isEnabled ? 1 : 0.5;
        return look;
    };
    auto* back = new PlateButton("All notifications", backLook, page);
    back->setObjectName("back");
    back->setFont(PanelFont::of(TextStyle::callout));
    back->setLeadingSymbol("chevron.left", PanelFont::of(TextStyle::callout));
    connect(back, &QAbstractButton::clicked, this, [this] { model_->back(); });
    stack->addWidget(back, 0, Qt::AlignLeft);
    stack->addWidget(new NotificationContentView(
        notification, NotificationContentView::Placement::popover, model_->pageSpace(),
        [this](const QUrl& url) { model_->openLink(url); }, page));
    return page;
}

} // namespace kadro
