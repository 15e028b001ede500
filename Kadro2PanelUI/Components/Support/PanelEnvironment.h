#pragma once
#include <QEvent>
#include <QWidget>

#include <any>
#include <optional>
#include <string>

namespace kadro {

// Values a widget hands down to the widgets inside it: a widget reads the value of the nearest
// ancestor (itself included) that sets one, else the key's default. Setting or clearing a value sends
// `changeEvent` to every widget below, so readers can refresh.
class PanelEnvironment {
public:
    static QEvent::Type changeEventType();

    static void set(QWidget& widget, const char* key, std::any value);
    static void clear(QWidget& widget, const char* key);
    // The nearest ancestor's value, if any sets one.
    static std::optional<std::any> lookup(const QWidget& widget, const char* key);

    template <class T> static T read(const QWidget& widget, const char* key, T fallback) {
        auto value = lookup(widget, key);
        if (value)
            if (const T* typed = std::any_cast<T>(&*value)) return *typed;
        return fallback;
    }

private:
    static void announce(QWidget& widget);
};

} // namespace kadro
