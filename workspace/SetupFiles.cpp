/*
 * Ties the settings and history files to the root-folder box. Each read fills the box or records
 * the file as unread and keeps the message in problemsAtStart_. saveOnClose then skips any unread
 * file, so reads must come before it for their contents to be kept.
 */
#include "SetupFiles.h"

#include "IniFile.h"
#include "MessageText.h"
#include "PlatformPath.h"
#include "ProgramFolders.h"
#include "SetupFileAccess.h"
#include "StringListFile.h"
#include "TrendErrors.h"

namespace trend {

SetupFiles SetupFiles::ForProgram(std::string_view programFile) {
    return InFolder(JoinPath(ParentPath(programFile), ProgramFolders::kSetupFolderName),
                    programFile);
}

SetupFiles SetupFiles::InFolder(std::string_view setupFolder, std::string_view programFile) {
    const std::string folder(setupFolder);
    std::string base = LastPathComponent(programFile);
    // Only the last suffix is cut, and a leading dot is kept: "Viewer.bin" gives "Viewer", "a.b.c"
    // gives "a.b" and ".viewer" stays.
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        base.erase(dot);
    }
    return SetupFiles(folder, JoinPath(folder, base + ".csv"), JoinPath(folder, base + ".ini"));
}

SetupFiles::SetupFiles(std::string setupFolder, std::string historyFile, std::string settingsFile)
    : setupFolder_(std::move(setupFolder)),
      historyFile_(std::move(historyFile)),
      settingsFile_(std::move(settingsFile)) {}

std::string SetupFiles::startsWithoutIt(const std::string& problem) {
    problemsAtStart_.push_back(problem + " The program starts without it and leaves it as it is.");
    // Returns the stored copy, so the caller shows the same message the window gets later.
    return problemsAtStart_.back();
}

std::optional<std::string> SetupFiles::LoadFolderHistory(RootFolderBox& box) {
    std::optional<std::string> bytes;
    try {
        bytes = ReadSetupFile(historyFile_);
        // A missing history file is no problem: the box keeps its items and nothing is flagged.
        if (!bytes) {
            return std::nullopt;
        }
        StringListText history = DecodeStringList(std::move(*bytes));
        // The items are replaced only after the whole file has decoded, so a failure midway leaves
        // the old history in place.
        box.Items = std::move(history.lines);
        box.HistoryEncoding = history.encoding;
    } catch (const SetupFileError& error) {
        historyUnread_ = true;
        return startsWithoutIt(error.what());
    } catch (const std::bad_alloc&) {
        historyUnread_ = true;
        return startsWithoutIt(EscapedText(historyFile_) +
                               " cannot be read: not enough memory to hold its lines.");
    }
    // Reached only after a load: the old selection index would point into the replaced list.
    box.ItemIndex = -1;
    return std::nullopt;
}

std::optional<std::string> SetupFiles::ReadSettings(RootFolderBox& box) {
    try {
        box.Text = IniFile(settingsFile_).ReadString(kSection, kLastPositionKey, "");
    } catch (const SetupFileError& error) {
        settingsUnread_ = true;
        // On failure the text is cleared, as for a missing key, so no earlier text stands as the
        // last root.
        box.Text.clear();
        return startsWithoutIt(error.what());
    } catch (const std::bad_alloc&) {
        settingsUnread_ = true;
        box.Text.clear();
        return startsWithoutIt(EscapedText(settingsFile_) +
                               " cannot be read: not enough memory to read it.");
    }
    return std::nullopt;
}

SaveOnCloseResult SetupFiles::saveOnClose(const RootFolderBox& box) const {
    SaveOnCloseResult result;
    // Each write is tried on its own: a failure is recorded and the other file is still written.
    if (!settingsUnread_) {
        try {
            IniFile(settingsFile_).WriteString(kSection, kLastPositionKey, box.Text);
        } catch (const WriteError& error) {
            result.problems.emplace_back(error.what());
        } catch (const std::bad_alloc&) {
            result.problems.push_back(CannotWriteText(settingsFile_));
        }
    }
    if (!historyUnread_) {
        try {
            WriteSetupFile(historyFile_, EncodeStringList(box.Items, box.HistoryEncoding));
            result.historyWritten = true;
        } catch (const WriteError& error) {
            result.problems.emplace_back(error.what());
        } catch (const std::bad_alloc&) {
            result.problems.push_back(CannotWriteText(historyFile_));
        }
    }
    return result;
}

}  // namespace trend
