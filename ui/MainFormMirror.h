#pragma once

namespace Ui {
class TForm1;
}

namespace trend {

class DecimationControls;
class FolderBrowser;
class RowLimitEntry;
struct TrendViewState;

// The main window's models written into its widgets. The widgets' signals are blocked while
// they are written, so that a mirror never comes back as a change the user made; a list or
// a text that already shows the model is left as it is.

// The root-folder box, the root label, the three lists, the labels of the folder opened last
// and "Generic PLUG-IN".
void MirrorBrowser(Ui::TForm1& form, const FolderBrowser& browser);
// The decimation box and its presets, and the row-limit box.
void MirrorTopBarEntries(Ui::TForm1& form, const DecimationControls& decimation,
                         const RowLimitEntry& rowLimit);
// The texts a load, a press or a command fills: the point count, the time of the point, the
// sample interval, the four limit edits, the chart's hint, "AddFile", the three preset groups
// and the value grid.
void MirrorViewTexts(Ui::TForm1& form, const TrendViewState& state);

}  // namespace trend
