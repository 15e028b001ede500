#pragma once
// The one source of "the host became the active application": Qt's application state changes to
// active, or a test firing it.
#include <QObject>

#include <functional>

namespace kadro {

class ApplicationActivation : public QObject {
    Q_OBJECT
public:
    static ApplicationActivation& shared();

    // Calls `action` on each activation for as long as `receiver` lives.
    static void onActivation(QObject* receiver, std::function<void()> action);
    void fire() { Q_EMIT becameActive(); }

Q_SIGNALS:
    void becameActive();

private:
    ApplicationActivation();
};

} // namespace kadro
