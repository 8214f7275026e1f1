#pragma once

#include <string>
#include <string_view>

#include "CompactStringList.h"
#include "SetupFileText.h"

namespace trend {

// The root-folder box rootBox: the data root as typed, picked or restored, and the history
// of data roots. Entries are compared with the box's exact-match search, which ignores case.
// Texts are path bytes.
class RootFolderBox {
public:
    std::string Text;
    CompactStringList Items;
    int ItemIndex = -1;  // the selected entry of the list; -1 for none
    // The encoding the history file was read in, and is written back in.
    TextFileEncoding HistoryEncoding = TextFileEncoding::Ansi;

    // Position of the first entry equal to text ignoring case (an empty text finds the first
    // empty entry); -1 when there is none.
    int IndexOf(std::string_view text) const;
    // Appends text when no entry equals it; true when it was appended.
    bool AddIfAbsent(std::string_view text);

    // Adds the data root chosen at start-up (the root rootText names), the default roots and the
    // program's summary folder (full path), each where absent.
    void SeedFolderHistory(std::string_view chosenRoot, std::string_view summaryFolder);
    // The focus leaves the box: the text joins the history when it is not there yet.
    void addTextToHistory();
    // "Delete Item from pull down": deletes the selected entry; the text stays.
    void deleteSelectedEntry();
};

// The data roots start-up tries, in this order, and the history seeds besides them.
inline constexpr std::string_view kFirstDefaultRoot = "C:\\QDR\\HART";
inline constexpr std::string_view kSecondDefaultRoot = "D:\\QDR\\HART";
inline constexpr std::string_view kPluginRoot = "C:\\PLUGIN";

}  // namespace trend
