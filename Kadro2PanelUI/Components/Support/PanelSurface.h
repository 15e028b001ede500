#pragma once
// The part of a window that a panel's dialogs and sheets cover: the panel's root view when the widget
// is in one (hosted, its window's own rows and buttons stay free), else the widget's window.
class QWidget;

namespace kadro {

struct PanelSurface {
    // Marks `root` as a panel's root view.
    static void mark(QWidget& root);
    static QWidget& of(QWidget& widget);
};

} // namespace kadro
