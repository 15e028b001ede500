/*
 * Builds keyboard tables that map a key code to the text it types without and with Shift. Both
 * layouts start from one shared list of keys and add their own rows, and layoutOf spreads the
 * result over the plain and shifted tables. Nothing is cached, so each call returns a new table.
 */
#include "StandIns/ProTools/UI/StandInKeyboardLayouts.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace standin {

namespace {

// Key code, then the characters it types without and with Shift (empty for a dead key).
using KeyRow = std::vector<std::tuple<int, std::u16string, std::u16string>>;

// Letters, space and the keypad, alike in both layouts except where each says otherwise.
KeyRow common() {
    KeyRow keys = {{1, u"s", u"S"},  {2, u"d", u"D"},  {3, u"f", u"F"},    {4, u"h", u"H"},
                   {5, u"g", u"G"},  {7, u"x", u"X"},  {8, u"c", u"C"},    {9, u"v", u"V"},
                   {11, u"b", u"B"}, {14, u"e", u"E"}, {15, u"r", u"R"},   {16, u"y", u"Y"},
                   {17, u"t", u"T"}, {31, u"o", u"O"}, {32, u"u", u"U"},   {34, u"i", u"I"},
                   {35, u"p", u"P"}, {37, u"l", u"L"}, {38, u"j", u"J"},   {40, u"k", u"K"},
                   {45, u"n", u"N"}, {49, u" ", u" "}, {48, u"\t", u"\t"}, {36, u"\r", u"\r"}};
    const char16_t* keypad = u"0123456789";
    // The keypad codes have a gap: 7 is at 89 but 8 is at 91, so the code cannot be computed from
    // the digit. Each digit is the same with Shift.
    const int keypadCodes[] = {82, 83, 84, 85, 86, 87, 88, 89, 91, 92};
    for (int i = 0; i < 10; ++i)
        keys.emplace_back(keypadCodes[i], std::u16string(1, keypad[i]), std::u16string(1, keypad[i]));
    return keys;
}

// The common keys, then a layout's own.
kadro::KeyboardLayout layoutOf(const KeyRow& own) {
    KeyRow keys = common();
    // Own rows come last, so a layout that repeats a common code replaces the common entry.
    keys.insert(keys.end(), own.begin(), own.end());
    kadro::KeyboardLayout layout;
    for (const auto& [code, plain, shifted] : keys) {
        layout.plain[code] = plain;
        layout.shifted[code] = shifted;
    }
    return layout;
}

} // namespace

kadro::KeyboardLayout StandInKeyboardLayouts::us() {
    // Digits sit in the unshifted column here, and the Duplicate Tracks dialog relies on that when
    // a key event carries no characters.
    return layoutOf({{0, u"a", u"A"},   {6, u"z", u"Z"},  {12, u"q", u"Q"}, {13, u"w", u"W"},
                     {46, u"m", u"M"},  {18, u"1", u"!"}, {19, u"2", u"@"}, {20, u"3", u"#"},
                     {21, u"4", u"$"},  {23, u"5", u"%"}, {22, u"6", u"^"}, {26, u"7", u"&"},
                     {28, u"8", u"*"},  {25, u"9", u"("}, {29, u"0", u")"}, {27, u"-", u"_"},
                     {24, u"=", u"+"},  {33, u"[", u"{"}, {30, u"]", u"}"}, {41, u";", u":"},
                     {39, u"'", u"\""}, {43, u",", u"<"}, {47, u".", u">"}, {44, u"/", u"?"},
                     {42, u"\\", u"|"}, {50, u"`", u"~"}});
}

kadro::KeyboardLayout StandInKeyboardLayouts::french() {
    // Letters move as well as digits: code 0 types "q" and code 12 "a", the reverse of the US
    // table. The empty strings at code 33 are the dead key, which types nothing by itself. Code 18
    // gives "&" alone and "1" with Shift.
    return layoutOf({{12, u"a", u"A"}, {13, u"z", u"Z"},      {0, u"q", u"Q"},       {6, u"w", u"W"},
                     {41, u"m", u"M"}, {18, u"&", u"1"},      {19, u"\u00e9", u"2"}, {20, u"\"", u"3"},
                     {21, u"'", u"4"}, {23, u"(", u"5"},      {22, u"\u00a7", u"6"}, {26, u"\u00e8", u"7"},
                     {28, u"!", u"8"}, {25, u"\u00e7", u"9"}, {29, u"\u00e0", u"0"}, {27, u")", u"\u00b0"},
                     {24, u"-", u"_"}, {33, u"", u""},        {46, u",", u"?"},      {43, u";", u"."},
                     {47, u":", u"/"}, {44, u"=", u"+"}});
}

} // namespace standin
