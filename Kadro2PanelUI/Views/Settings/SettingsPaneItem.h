#pragma once
// A row or footnote of a settings page: inside a settings pane it is as wide as the pane less 60 points
// (never less than 0), outside one it takes its natural width; in both cases it starts at the leading edge.
#include <QWidget>

#include <optional>

namespace kadro {

class SettingsPaneItem : public QWidget {
public:
    static constexpr int paneInset = 60;

    explicit SettingsPaneItem(QWidget* parent = nullptr) : QWidget(parent) {}

    // The content width for a pane of `paneWidth`; none outside a pane.
    static std::optional<int> contentWidth(std::optional<int> paneWidth);

    const std::optional<int>& paneWidth() const { return paneWidth_; }
    void setPaneWidth(std::optional<int> paneWidth);

private:
    std::optional<int> paneWidth_;
};

} // namespace kadro
