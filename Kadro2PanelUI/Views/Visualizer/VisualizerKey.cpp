#include "Kadro2PanelUI/Views/Visualizer/VisualizerKey.h"

#include <QKeyEvent>

#include <unordered_map>

namespace kadro {

std::uint16_t VisualizerKey::codeOf(int qtKey, bool keypad) {
    static const std::unordered_map<int, std::uint16_t> codes = {
        {Qt::Key_A, 0},          {Qt::Key_S, 1},         {Qt::Key_D, 2},          {Qt::Key_F, 3},
        {Qt::Key_H, 4},          {Qt::Key_G, 5},         {Qt::Key_Z, 6},          {Qt::Key_X, 7},
        {Qt::Key_C, 8},          {Qt::Key_V, 9},         {Qt::Key_B, 11},         {Qt::Key_Q, 12},
        {Qt::Key_W, 13},         {Qt::Key_E, 14},        {Qt::Key_R, 15},         {Qt::Key_Y, 16},
        {Qt::Key_T, 17},         {Qt::Key_1, 18},        {Qt::Key_2, 19},         {Qt::Key_3, 20},
        {Qt::Key_4, 21},         {Qt::Key_6, 22},        {Qt::Key_5, 23},         {Qt::Key_Equal, 24},
        {Qt::Key_9, 25},         {Qt::Key_7, 26},        {Qt::Key_Minus, 27},     {Qt::Key_8, 28},
        {Qt::Key_0, 29},         {Qt::Key_BracketRight, 30}, {Qt::Key_O, 31},     {Qt::Key_U, 32},
        {Qt::Key_BracketLeft, 33}, {Qt::Key_I, 34},      {Qt::Key_P, 35},         {Qt::Key_Return, returnKey},
        {Qt::Key_L, 37},         {Qt::Key_J, 38},        {Qt::Key_Apostrophe, 39}, {Qt::Key_K, 40},
        {Qt::Key_Semicolon, 41}, {Qt::Key_Backslash, 42}, {Qt::Key_Comma, 43},    {Qt::Key_Slash, 44},
        {Qt::Key_N, 45},         {Qt::Key_M, 46},        {Qt::Key_Period, 47},    {Qt::Key_Tab, tab},
        {Qt::Key_Backtab, tab},  {Qt::Key_Space, space}, {Qt::Key_QuoteLeft, 50}, {Qt::Key_Backspace, 51},
        {Qt::Key_Escape, 53},    {Qt::Key_Enter, keypadEnter}, {Qt::Key_Left, leftArrow},
        {Qt::Key_Right, rightArrow}, {Qt::Key_Down, downArrow}, {Qt::Key_Up, upArrow},
    };
    if (keypad && qtKey == Qt::Key_Return) return keypadEnter;
    const auto found = codes.find(qtKey);
    return found == codes.end() ? 0xFFFF : found->second;
}

std::string VisualizerKey::characterOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return std::string(1, char('a' + (qtKey - Qt::Key_A)));
    if (qtKey >= Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde) return std::string(1, char(qtKey));
    switch (qtKey) {
    case Qt::Key_Return: return "\r";
    case Qt::Key_Enter: return "\x03";
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return "\t";
    case Qt::Key_Escape: return "\x1b";
    case Qt::Key_Backspace: return "\x7f";
    default: return {};
    }
}

VisualizerKey VisualizerKey::from(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    VisualizerKey key;
    key.keyCode = codeOf(event.key(), held & Qt::KeypadModifier);
    key.character = characterOf(event.key());
    if (held & Qt::ShiftModifier || event.key() == Qt::Key_Backtab) key.modifiers.rawValue |= Modifiers::shift;
    if (held & Qt::ControlModifier) key.modifiers.rawValue |= Modifiers::command;
    if (held & Qt::AltModifier) key.modifiers.rawValue |= Modifiers::option;
    if (held & Qt::MetaModifier) key.modifiers.rawValue |= Modifiers::control;
    return key;
}

} // namespace kadro
