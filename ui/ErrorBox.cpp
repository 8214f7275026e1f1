#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace trend {
namespace {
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

}  // namespace trend
