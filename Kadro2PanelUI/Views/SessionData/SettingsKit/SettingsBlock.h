#pragma once
// A titled block of settings: a heading (none for an empty title) above a rounded card that holds the
// rows one below the other, then 32 pt of space.
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace kadro {

class SettingsBlock final : public QWidget {
public:
    // Takes over `rows`.
    SettingsBlock(const QString& title, const std::vector<QWidget*>& rows, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    QLabel* heading() const { return heading_; }
    QWidget* card() const { return card_; }
    // The widgets of the card in their order (rows, dividers and notes).
    std::vector<QWidget*> rows() const;

private:
    QString title_;
    QLabel* heading_ = nullptr;
    QWidget* card_;
    QVBoxLayout* cardRows_;
};

} // namespace kadro
