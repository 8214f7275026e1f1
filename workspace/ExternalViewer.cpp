#include "ExternalViewer.h"

#include "Mycreateprocess.h"
#include "PlatformPath.h"

namespace trend {
namespace {

// The selected entry's full path, after FDataFolder has been set to the end of the trail.
std::optional<std::string> selectedEntryPath(FolderBrowser& browser) {
    const std::optional<std::string> selected = browser.entryList.Selected();
    if (!selected) {
        return std::nullopt;
    }
    browser.FDataFolder = browser.folderTrail.Last();
    return JoinPath(browser.FDataFolder, *selected);
}

void closeChild() {
    if (childProcess && !CloseChildProcess()) {
        ReportLastError("CloseHandle(childProcess)");
    }
    childProcess.reset();
}

std::optional<std::string> launch(const std::optional<std::string>& commandLine,
                                  const std::string& what) {
    if (commandLine) {
        RunAndWait(*commandLine);
    }
    closeChild();
    if (!commandLine || !lastStartFailure) {
        return std::nullopt;
    }
    return what + " could not be started: " + lastStartFailure->program + ": " +
           lastStartFailure->reason;
}

}  // namespace

std::optional<std::string> EditorCommandLine(FolderBrowser& browser) {
    const std::optional<std::string> path = selectedEntryPath(browser);
    if (!path || path->find('.') == std::string::npos) {
        return std::nullopt;
    }
    return "NotePad.exe " + *path;
}

std::optional<std::string> FileBrowserCommandLine(FolderBrowser& browser) {
    const std::optional<std::string> path = selectedEntryPath(browser);
    if (!path) {
        return std::nullopt;
    }
    return "explorer.exe \"" + *path + "\"";
}

std::optional<std::string> OpenInTextEditor(FolderBrowser& browser) {
    const std::optional<std::string> commandLine = EditorCommandLine(browser);
    std::string what = "No text editor";
    if (commandLine && TextEditorProgram() == "xdg-open") {
        what +=
            " (none of gnome-text-editor, gedit, kate, kwrite, mousepad, xed and pluma was "
            "found; xdg-open was tried instead)";
    }
    return launch(commandLine, what);
}

std::optional<std::string> OpenInFileBrowser(FolderBrowser& browser) {
    return launch(FileBrowserCommandLine(browser), "No file browser (xdg-open)");
}

}  // namespace trend
