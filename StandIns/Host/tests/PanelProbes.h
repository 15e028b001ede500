#pragma once
// Test-only: what a test of a panel loaded from the bundle sees and does through plain Qt, since the
// panel's own classes stay inside its library: waiting in real time, the texts on screen, buttons by
// their text.
#include "KadroShared/Testing/WaitUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QWidget>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace standin::testing {

// Turns the event loop until `done`, at most `bound` of real time; whether it came.
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(45)) {
    return kadro::testing::pumpUntil<QCoreApplication>(done, bound);
}

// The texts `widget` shows (labels, buttons, accessible names, tool tips), for failure messages.
inline std::string texts(const QWidget& widget) {
    QStringList all;
    for (const auto* child : widget.findChildren<QWidget*>()) {
        if (!child->isVisibleTo(&widget)) continue;
        if (const auto* label = qobject_cast<const QLabel*>(child); label && !label->text().isEmpty()) all << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(child); button && !button->text().isEmpty())
            all << "[" + button->text() + "]";
        if (!child->accessibleName().isEmpty()) all << child->accessibleName();
        if (!child->toolTip().isEmpty()) all << child->toolTip();
    }
    return all.join(" | ").toStdString();
}

// Whether a label in `widget`, or a drawn card by its accessible name or tool tip, shows `text`.
inline bool shows(const QWidget& widget, const QString& text) {
    for (const auto* label : widget.findChildren<QLabel*>())
        if (label->isVisibleTo(&widget) && label->text().contains(text)) return true;
    for (const auto* child : widget.findChildren<QWidget*>())
        if (child->isVisibleTo(&widget) && (child->accessibleName().contains(text) || child->toolTip().contains(text)))
            return true;
    return false;
}

// The visible, enabled button in `widget` whose text is `text`, or none.
inline QAbstractButton* button(const QWidget& widget, const QString& text) {
    for (auto* candidate : widget.findChildren<QAbstractButton*>())
        if (candidate->isVisibleTo(&widget) && candidate->isEnabled() && candidate->text() == text) return candidate;
    return nullptr;
}

// The visible line edit in `widget` whose placeholder is `placeholder`, or none.
inline QLineEdit* field(const QWidget& widget, const QString& placeholder) {
    for (auto* candidate : widget.findChildren<QLineEdit*>())
        if (candidate->isVisibleTo(&widget) && candidate->placeholderText() == placeholder) return candidate;
    return nullptr;
}

// What `arguments` (a program and its arguments) writes on standard output; empty when it fails.
inline std::string run(const std::vector<std::string>& arguments) {
    QProcess process;
    QStringList rest;
    for (std::size_t i = 1; i < arguments.size(); ++i) rest << QString::fromStdString(arguments[i]);
    process.start(QString::fromStdString(arguments.front()), rest);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return process.readAllStandardOutput().toStdString();
}

// The visible top-level widget of class `T` whose window title is `title` (any when empty), or none.
template <class T> T* topLevel(const QString& title = {}) {
    for (auto* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible() && (title.isEmpty() || found->windowTitle() == title))
            return found;
    return nullptr;
}


} // namespace standin::testing
