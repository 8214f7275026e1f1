/*
 * Builds the command lines of the file list's "Edit" and "Open Folder" commands from the selected
 * entry, and runs them. Both builders go through selectedEntryPath, which overwrites FDataFolder
 * with the trail's last entry before joining it with the selected name. The two Open functions
 * hand their command line to launch. launch runs it with RunAndWait, releases the child process in
 * closeChild, and turns lastStartFailure into a message for the user.
 */
#include "ExternalViewer.h"

#include "MessageText.h"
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
    // FDataFolder is set before the join, so a later SelectedFilePath joins the selected name with
    // the same folder.
    browser.FDataFolder = browser.folderTrail.Last();
    return JoinPath(browser.FDataFolder, *selected);
}

void closeChild() {
    // A close is tried only when a child is held; a failed close is reported, yet the handle is
    // reset all the same.
    if (childProcess && !CloseChildProcess()) {
        ReportLastError("CloseHandle(childProcess)");
    }
    childProcess.reset();
}

std::optional<std::string> launch(const std::optional<std::string>& commandLine,
                                  const std::string& what, const WhileWaiting& whileWaiting) {
    if (commandLine) {
        RunAndWait(*commandLine, whileWaiting);
    }
    // closeChild runs even when no command line was built, so a child left from an earlier launch
    // is let go as well.
    closeChild();
    // No message when nothing was to be started or when lastStartFailure holds nothing after the
    // run.
    if (!commandLine || !lastStartFailure) {
        return std::nullopt;
    }
    // The program name is escaped and the reason is not, as in "The file browser (xdg-open) could
    // not be started: <program>: <reason>".
    return what + " could not be started: " + EscapedText(lastStartFailure->program) + ": " +
           lastStartFailure->reason;
}

}  // namespace

std::optional<std::string> EditorCommandLine(FolderBrowser& browser) {
    const std::optional<std::string> path = selectedEntryPath(browser);
    // The dot test looks at the whole path, not only the entry name; a path with no "." counts as
    // a folder by the dot rule.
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

std::optional<std::string> OpenInTextEditor(FolderBrowser& browser,
                                            const WhileWaiting& whileWaiting) {
    const std::optional<std::string> commandLine = EditorCommandLine(browser);
    std::string what = "The text editor";
    // The fallback note is added only when there is a command line to run and TextEditorProgram
    // reports xdg-open.
    if (commandLine && TextEditorProgram() == "xdg-open") {
        what +=
            " (none of gnome-text-editor, gedit, kate, kwrite, mousepad, xed and pluma was "
            "found; xdg-open was tried instead)";
    }
    return launch(commandLine, what, whileWaiting);
}

std::optional<std::string> OpenInFileBrowser(FolderBrowser& browser,
                                             const WhileWaiting& whileWaiting) {
    return launch(FileBrowserCommandLine(browser), "The file browser (xdg-open)", whileWaiting);
}

}  // namespace trend
