#pragma once
// The frame of every settings page: a scrolling column of sections on the window's background, filling
// the page from its top-leading corner. It hands its width to the rows and footnotes inside.
#include <QScrollArea>

namespace kadro {

class SettingsFormSection;

class SettingsPane : public QScrollArea {
public:
    explicit SettingsPane(QWidget* parent = nullptr);

    // Takes the section over; sections follow one another from the top.
    SettingsFormSection& addSection(SettingsFormSection* section);
    int paneWidth() const;
    // Hands the width to every row and footnote inside (again after rows were added).
    void publishWidth();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_;
};

} // namespace kadro
