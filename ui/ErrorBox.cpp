#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace trend {
namespace {
// The default box is built on first use; SetErrorBox replaces it for every later ShowErrorBox
// call.
ErrorBoxFunction& currentBox() {
    static ErrorBoxFunction box = [](QWidget* parent, const QString& text) {
        // Also on standard error, where a desktop session's log keeps it.
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        std::fflush(stderr);
        QMessageBox::critical(parent, QApplication::applicationName(), text);
    };
    return box;
}
}  // namespace

void SetErrorBox(ErrorBoxFunction box) {
    currentBox() = std::move(box);
}

void ShowErrorBox(QWidget* parent, const QString& text) {
    currentBox()(parent, text);
}

void ShowErrorLines(QWidget* parent, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // Lines are joined with newlines and no trailing one, e.g. {"a", "b"} becomes "a\nb".
        text += (text.empty() ? "" : "\n") + line;
    }
    if (!text.empty()) {
        ShowErrorBox(parent, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
}

void PrintDroppedError(const std::exception_ptr& error) {
    if (!error) {
        return;
    }
    // Rethrowing is how the stored exception's text is reached; an error not derived from
    // std::exception escapes this catch.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

}  // namespace trend
