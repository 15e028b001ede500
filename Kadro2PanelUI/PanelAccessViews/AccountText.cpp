/*
 * Converts the account screens' UTF-8 strings to QString, so that trimming, counting and address
 * matching follow Unicode rules, and turns a caught exception into the text to show.
 */
#include "Kadro2PanelUI/PanelAccessViews/AccountText.h"

#include <QRegularExpression>
#include <QString>
#include <QTextBoundaryFinder>

#include <exception>

namespace kadro {

std::string AccountText::trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

int AccountText::characterCount(const std::string& text) {
    const QString string = QString::fromStdString(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string);
    int count = 0;
    // toNextBoundary() gives -1 once the end is passed, so an empty text counts 0, and a letter
    // with a combining accent counts 1.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool AccountText::looksLikeEmail(const std::string& text) {
    // \z, unlike $, refuses a trailing line break; "a@b" fails because no dot follows the @.
    static const QRegularExpression pattern(R"(\A[^@\s]+@[^@\s]+\.[^@\s]+\z)",
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(QString::fromStdString(text)).hasMatch();
}

std::string AccountText::describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Something went wrong. Please try again.";
    }
}

} // namespace kadro
