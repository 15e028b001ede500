#pragma once
// Test-only: takes what the panel hands to the desktop for the given schemes, while it lives.
#include <QList>
#include <QObject>
#include <QUrl>

#include <initializer_list>
#include <vector>

namespace kadro::testing {

class DesktopReceiver : public QObject {
    Q_OBJECT
public:
    explicit DesktopReceiver(std::initializer_list<const char*> schemes);
    ~DesktopReceiver() override;

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }

private:
    std::vector<const char*> schemes_;
};

} // namespace kadro::testing
