#pragma once
// The name of a source AAF above its tracks in the track-matching list, followed by a faint rule.
#include <QWidget>

class QLabel;

namespace kadro {

class AAFGroupHeader final : public QWidget {
public:
    explicit AAFGroupHeader(const QString& name, QWidget* parent = nullptr);

    QString name() const;

private:
    QLabel* name_;
};

} // namespace kadro
