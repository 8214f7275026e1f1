/*
 * Copies the browser, top-bar and view models into the main form's widgets. Most writes happen
 * under a QSignalBlocker, and a text is only set when it differs, so mirrored values do not come
 * back as user changes.
 */
#include "MainFormMirror.h"

#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

#include "DecimationControls.h"
#include "FolderBrowser.h"
#include "PathDisplay.h"
#include "QtText.h"
#include "RootHistoryModel.h"
#include "RowLimitEntry.h"
#include "TrendChart.h"
#include "TrendViewState.h"
#include "ui_MainUnit1.h"

namespace trend {
namespace {

void setText(QLabel* label, const std::string& text) {
    label->setText(toQ(text));
}

void setName(QLabel* label, const std::string& name) {
    label->setText(pathToQ(name));
}

}  // namespace

void MirrorBrowser(Ui::TForm1& f, const FolderBrowser& browser) {
    {
        const QSignalBlocker blocker(f.ComboBox1);
        // A box whose model is not the history model is left as it is; the history model is told
        // to show before the text is compared.
        if (auto* history = dynamic_cast<RootHistoryModel*>(f.ComboBox1->model())) {
            history->show();
        }
        const QString text = pathToQ(browser.rootBox.Text);
        // Setting the edit text only when it differs keeps the caret and selection of someone
        // typing in the box.
        if (f.ComboBox1->currentText() != text) {
            f.ComboBox1->setEditText(text);
        }
    }
    // The root label ends where the decimation presets begin.
    QWidget* window = f.Label1->window();
    // This is the distance in window coordinates from the label's left edge to the first preset
    // button, less a 6-pixel gap. For example, a label at x 10 and a button at x 300 give 284.
    const int besidePresets =
        f.RadioButton1->mapTo(window, QPoint()).x() - f.Label1->mapTo(window, QPoint()).x() - 6;
    // The narrower of the label's own width and that distance bounds the path text.
    ShowPath(f.Label1, browser.rootText, std::min(f.Label1->width(), besidePresets));
    ShowList(f.ListBox1, browser.deviceList);
    ShowList(f.ListBox2, browser.entryList);
    ShowList(f.ListBox3, browser.folderTrail, true);
    ShowPath(f.Label7, browser.openedFromFolder, f.Label7->width());
    setName(f.Label8, browser.openedFromName);
    setName(f.Label10, browser.openedEntryName);
    const QSignalBlocker blocker(f.CheckBox1);
    f.CheckBox1->setChecked(browser.pluginLayout);
}

void MirrorTopBarEntries(Ui::TForm1& f, const DecimationControls& decimation,
                         const RowLimitEntry& rowLimit) {
    for (auto [edit, text] :
         {std::pair{f.Edit2, toQ(decimation.text())}, std::pair{f.Edit3, toQ(rowLimit.text())}}) {
        if (edit->text() != text) {
            const QSignalBlocker blocker(edit);
            edit->setText(text);
        }
    }
    QRadioButton* buttons[] = {f.RadioButton1, f.RadioButton2, f.RadioButton3, f.RadioButton4,
                               f.RadioButton5};
    // Auto-exclusive is switched off around setChecked because a checked exclusive button cannot
    // be unchecked directly. With CheckedIndex() outside 0..4, e.g. -1, all five buttons end up
    // unchecked.
    for (int i = 0; i < 5; ++i) {
        const QSignalBlocker blocker(buttons[i]);
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(decimation.CheckedIndex() == i);
        buttons[i]->setAutoExclusive(true);
    }
}

void MirrorViewTexts(Ui::TForm1& f, const TrendViewState& state) {
    setText(f.Chart1->Label4(), state.pointCountText);
    setText(f.Label9, state.lastTimeText);
    setText(f.Label13, state.sampleIntervalText);
    for (auto [edit, text] :
         {std::pair{f.Edit4, &state.leftTopText}, std::pair{f.Edit5, &state.leftBottomText},
          std::pair{f.Edit6, &state.rightTopText}, std::pair{f.Edit7, &state.rightBottomText}}) {
        // These four edits are compared rather than blocked: their handler listens to textEdited,
        // which setText does not emit.
        if (edit->text() != toQ(*text)) {
            edit->setText(toQ(*text));
        }
    }
    f.Chart1->plot()->setToolTip(toQ(state.chartHint));
    f.Button7->setEnabled(state.addFileEnabled);
    {
        const QSignalBlocker blocker(f.RadioGroup1);
        f.RadioGroup1->setItemIndex(state.hScaleIndex);
        f.RadioGroup2->setItemIndex(state.leftVScaleIndex);
        f.RadioGroup3->setItemIndex(state.rightVScaleIndex);
    }
    QTableWidget* grid = f.StringGrid1;
    const ValueGrid& cells = state.valueGrid;
    // setRowCount trims or extends the grid first. Column 0 is then filled, and an item is created
    // only for rows that lack one, so rows kept from the last mirror reuse theirs.
    grid->setRowCount(cells.RowCount());
    for (int row = 0; row < cells.RowCount(); ++row) {
        QTableWidgetItem* item = grid->item(row, 0);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            grid->setItem(row, 0, item);
        }
        item->setText(toQ(cells.Cells[static_cast<size_t>(row)]));
    }
    // A ColWidth0 of 64 is taken as no width to apply, leaving the column as setup or an earlier
    // mirror set it.
    if (cells.ColWidth0 != 64) {
        grid->setColumnWidth(0, cells.ColWidth0);
    }
}

}  // namespace trend
