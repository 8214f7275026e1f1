#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace trend {

// The dialogs the main window asks through; tests put their own answers in their place.

// "Select Folder": the chosen folder in native separators, nothing when cancelled.
std::optional<QString> AskForFolder(QWidget* owner);

// The question before a summary file is saved: OK/Cancel, no title, no icon.
bool AskToSave(QWidget* owner, const QString& text);

// The file a picture of the chart is saved to (PNG, PDF or SVG), starting in folder.
std::optional<QString> AskForPicturePath(QWidget* owner, const QString& folder);

// Waits until the window is shown on the screen, at most timeoutMs, painting meanwhile.
void WaitUntilExposed(QWidget& window, int timeoutMs);

}  // namespace trend
