/*
 * Thin wrappers over Qt's modal dialogs, each returning nothing or false when cancelled. There is
 * also a wait that pumps everything but user input until the window is exposed.
 */
#include "FormDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

namespace trend {

std::optional<QString> AskForFolder(QWidget* owner) {
    const QString folder =
        QFileDialog::getExistingDirectory(owner, QStringLiteral("Select Folder"));
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    // QDir::toNativeSeparators turns '/' into the platform separator, so on Windows C:/data
    // becomes C:\data.
    return QDir::toNativeSeparators(folder);
}

bool AskToSave(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    owner);
    return box.exec() == QMessageBox::Ok;
}

std::optional<QString> AskForPicturePath(QWidget* owner, const QString& folder) {
    QFileDialog dialog(owner, QStringLiteral("Save the chart"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("PNG picture (*.png)"),
                           QStringLiteral("PDF document (*.pdf)"),
                           QStringLiteral("SVG drawing (*.svg)")});
    // A name typed without an extension gets .png appended.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

void WaitUntilExposed(QWidget& window, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (window.isVisible() && window.windowHandle() != nullptr &&
           !window.windowHandle()->isExposed() && waited.elapsed() < timeoutMs) {
        // User input is excluded, so no command can start during the wait. Each pass processes
        // events for up to 50 ms. The loop also ends when the window is hidden, has no native
        // window, or the timeout has passed.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    }
}

}  // namespace trend
