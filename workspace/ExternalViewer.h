#pragma once

#include <optional>
#include <string>

#include "FolderBrowser.h"
#include "Mycreateprocess.h"

namespace trend {

// The two commands of the file list's context menu. Both first set FDataFolder to the last
// entry of the trail (ListIndexError when the trail is empty while an entry is selected).

// "Edit": "NotePad.exe " + the full path of the selected entry, unquoted; nullopt when nothing
// is selected or the path holds no ".".
std::optional<std::string> EditorCommandLine(FolderBrowser& browser);
// "Open Folder": "explorer.exe " + the full path of the selected entry in double quotes;
// nullopt when nothing is selected.
std::optional<std::string> FileBrowserCommandLine(FolderBrowser& browser);

// The commands themselves: start the program with RunAndWait and wait until it has ended (or
// whileWaiting gives up), then let go of the child process. When the program could not be
// started, the message for the user: what was tried and why it failed.
std::optional<std::string> OpenInTextEditor(FolderBrowser& browser,
                                            const WhileWaiting& whileWaiting = {});
std::optional<std::string> OpenInFileBrowser(FolderBrowser& browser,
                                             const WhileWaiting& whileWaiting = {});

}  // namespace trend
