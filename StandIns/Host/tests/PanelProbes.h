#pragma once
// Test-only: what a test of a panel loaded from the bundle sees and does through plain Qt, since the
// panel's own classes stay inside its library: waiting in real time, the texts on screen, buttons by
// their text, and the workstation stand-in's user-interface socket.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace standin::testing {

// Turns the event loop until `done`, at most `bound` of real time; whether it came.
inline bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(45)) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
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

// One request on the stand-in's user-interface socket: a 4-byte big-endian length, then JSON.
inline nlohmann::json uiCall(const std::filesystem::path& socketPath, const nlohmann::json& request) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("no user-interface socket at " + socketPath.string());
    }
    const std::string body = request.dump();
    const std::uint32_t length = static_cast<std::uint32_t>(body.size());
    const unsigned char header[4] = {static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                                     static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    (void)!::write(fd, header, 4);
    (void)!::write(fd, body.data(), body.size());
    unsigned char replyHeader[4];
    std::size_t got = 0;
    while (got < 4) {
        const auto n = ::read(fd, replyHeader + got, 4 - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    const std::uint32_t replyLength = (std::uint32_t(replyHeader[0]) << 24) | (std::uint32_t(replyHeader[1]) << 16) |
                                      (std::uint32_t(replyHeader[2]) << 8) | replyHeader[3];
    std::string reply(replyLength, '\0');
    got = 0;
    while (got < replyLength) {
        const auto n = ::read(fd, reply.data() + got, replyLength - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return nlohmann::json::parse(reply, nullptr, false);
}

} // namespace standin::testing
