#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "FolderBrowser.h"

namespace trend {

// A file handed to the viewer from outside the window: the command line (a desktop entry's or
// a file manager's "Open with") or a drop. Opens the browser on the file's folder as if the
// user had walked down to it, so that "ReadFile" then reads it and the file advance goes on
// from it:
// - the folder trail runs from the device folder down to the file's folder: in the DIAGDATA
//   layout (a folder above the file is named DIAGDATA, any case) from that DIAGDATA folder,
//   in the plug-in layout from the parent of the file's folder;
// - pluginLayout shows that layout, and a DIAGDATA device switches the sorting of entryList on;
// - entryList lists the folder's trend files with the file selected, FDataFolder names the
//   folder, and openedFromFolder, openedFromName and openedEntryName name the last step of the
//   trail;
// - the data root (rootBox, rootText, deviceList) stays as it is.
// A relative path counts from the current folder. Returns why the file cannot be opened that
// way (it is missing, not a file, or its name lacks the trend file mark), leaving the browser
// as it was; nullopt when it was opened.
std::optional<std::string> OpenFileFromDesktop(FolderBrowser& browser, std::string_view path);

}  // namespace trend
