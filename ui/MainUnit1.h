#pragma once

#include <QCursor>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChartNavigation.h"
#include "ChartPictureFile.h"
#include "DecimationControls.h"
#include "EscapeKeyWatch.h"
#include "FolderBrowser.h"
#include "FollowController.h"
#include "FollowStatusLine.h"
#include "LoadClick.h"
#include "MainFormSetup.h"
#include "Mycreateprocess.h"
#include "ProgramFolders.h"
#include "Regional.h"
#include "RowLimitEntry.h"
#include "SetupFiles.h"
#include "TrendFileReader.h"
#include "TrendViewState.h"

namespace Ui {
class TForm1;
}

class QCheckBox;
class QKeyEvent;
class QMouseEvent;
class QPixmap;

namespace trend {

class FollowWatch;
class TrendChart;

// The main window. It holds the window state, the browser, the decimation and row-limit entries
// and the follow controller as models; its handlers read the widgets, call a model and write
// the widgets back. Its events are wired to the handlers in MainFormWiring.cpp.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // programFile: the full path of the running program file; RaDuvav and SETUP lie beside it
    // where that folder can be written, else in the user's folders (ProgramFolders).
    explicit TForm1(const QString& programFile, QWidget* parent = nullptr);
    ~TForm1() override;

    Ui::TForm1& form() { return *ui_; }
    TrendChart& chart();
    TrendViewState& state() { return state_; }
    FolderBrowser& browser() { return browser_; }
    const DecimationControls& decimation() const { return decimation_; }
    bool runInProgress() const { return runInProgress_; }
    const QString& programFolder() const { return programFolder_; }
    // Where SETUP and RaDuvav are; "save to RaDuvav" saves into folders().summaryFolder().
    const ProgramFolders& folders() const { return folders_; }

    // A file given on the command line or dropped on the window (path bytes): the browser opens
    // its folder and "ReadFile" reads it. A file that cannot be opened so is reported in the
    // error box.
    void openFileFromDesktop(const std::string& path);

    // The folder dialog of "Select Folder"; tests put their own choice in its place.
    std::function<std::optional<QString>(QWidget*)> chooseFolder;
    // The confirmation of "save to RaDuvav": true for OK. Tests put their own answer in its place.
    std::function<bool(QWidget*, const QString& text)> confirmSave;
    // The save dialog of Ctrl+S, opened in folder: the path chosen, or nothing when cancelled.
    // Tests put their own choice in its place.
    std::function<std::optional<QString>(QWidget*, const QString& folder)> choosePicturePath;
    // The folder summary files are saved in.
    const QString& summaryFolder() const { return summaryFolder_; }

    // Handlers, named after the control and the event.
    void FormClose();
    void Button1Click(QObject* sender);
    void CheckBox2Click();
    void ComboBox1Change();
    void ComboBox1Exit();
    void Button11Click();
    void Button3Click();
    void ListBox1DblClick();
    void ListBox2DblClick();
    void ListBox3DblClick();
    void PopupMenu1Popup();
    void OpenFolder1Click();
    void Edit1Click();
    void RadioGroup1Click();
    void Chart1Zoom();
    void Chart1BeforeDrawAxes();
    void Chart1BeforeDrawSeries();
    void Chart1AfterDraw();
    void Chart1MouseDown(Qt::MouseButton button);
    void Chart1MouseUp(Qt::MouseButton button);
    void ScrollBar1Scroll();
    void RadioGroup2Click(QObject* sender);
    void Button2Click(QObject* sender);
    void Button8Click(QObject* sender);
    void Button9Click();
    void Button10Click();
    // The key filter of the four limit edits; true when the key is discarded.
    bool Edit4KeyPress(QKeyEvent* event);
    void ScrollBar2Scroll();
    void GetMaxMin1Click();
    void Axis1Click(QObject* sender);
    // A press on the plot: true when it was a right press on a series (the series menu opens).
    bool Chart1ClickSeries(QMouseEvent* event);
    void Button5Click();
    void Button6Click();
    void Button12Click();
    // Follow mode: the file read last is watched and its new rows are shown as they come.
    void setFollowing(bool on);
    // A look at the followed file (none while a modal window is open).
    void followTick();
    bool following() const { return follow_.on(); }
    void RadioButton1Click(QObject* sender);
    void Edit2Change();
    // Opens the trend analysis window modally over the loaded trend.
    void Button4Click();
    // A Shift press on the plot: cursor A with the left button, B with the right; on a cursor's
    // line it removes both.
    void Chart1CursorPress(QMouseEvent* event);
    // Escape pressed in this window: outside a run it removes the cursors.
    void FormEscapePress(QObject* target);

    // The wheel over the plot: the time axis, with Ctrl the left axis, with Shift the right
    // one, zoomed about the pointer.
    void Chart1MouseWheel(QPointF at, double notches, Qt::KeyboardModifiers modifiers);
    // A key of the chart while it has the focus: pan, zoom, all the data, its end.
    void Chart1KeyDown(ChartKey key);
    // Backspace or the mouse's back button (back), Shift+Backspace or the forward button.
    void FormViewStep(bool back);
    // Ctrl+Shift+C: the points in the time window to the clipboard, as "Copy Data" copies.
    void CopyVisibleWindow();
    // Ctrl+S: the save dialog, then a PNG of what "Copy Bitmap" copies, or the chart as a PDF
    // or SVG drawing, by the extension chosen.
    void SaveChartPicture();
    // F1: the window that lists the chart's keys and mouse actions.
    void ShowChartKeys();

    // Writes the models into the widgets.
    void mirrorBrowser();
    void mirrorView();
    void mirrorTopBar();
    // The texts, edits, selections and grid of the view state, without a redraw.
    void mirrorViewTexts();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The mouse's back and forward buttons anywhere a control leaves them to the window.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void startUp();
    void connectHandlers();
    void connectChart();
    // A browser handler: widgets read, the model's command run, widgets written back.
    void browserCommand(void (FolderBrowser::*command)());
    void applyTypedLimits(int axis, const std::string& top, const std::string& bottom);
    // What a load asks of the window while it runs.
    LoadClickHooks loadHooks();
    void refreshDuringRun(const RunProgress& progress);
    // A line in place of the one about Escape, cut to its room, whole in the tool tip; an
    // empty text brings the line about Escape back.
    void showStatus(const QString& text, const QString& whole, Qt::TextElideMode cut);
    // Progress of a load, painted at once.
    void showLoadStatus(const QString& text);
    // "Edit" and "Open Folder": the program is started and waited for while the window keeps
    // painting; a close request ends the wait.
    void launchForEntry(std::optional<std::string> (*launch)(FolderBrowser&, const WhileWaiting&));
    // A close was asked for while a command pumped events: the window closes now that it has
    // ended; an error that ended it goes to standard error instead of holding up the close.
    void closeAfterCommand(std::exception_ptr error);
    void replotChart();
    // The cursors' lines and readout, before each draw.
    void showCursors();
    // What "Copy Bitmap" copies: the chart and the value panel beside it.
    QPixmap chartAndValuesPicture();

    std::unique_ptr<Ui::TForm1> ui_;
    QString programFile_;
    QString programFolder_;  // with its trailing delimiter
    RegionalSettings regional_;
    TrendViewState state_;
    TrendFileReader reader_;
    FolderBrowser browser_;
    DecimationControls decimation_;
    RowLimitEntry rowLimit_;
    FollowController follow_;
    ProgramFolders folders_;
    SetupFiles setupFiles_;
    EscapeKeyWatch escape_;
    WindowMenus menus_;
    QString escapeCaption_;
    QCheckBox* followBox_ = nullptr;
    FollowWatch* followWatch_ = nullptr;
    FollowStatusLine followStatus_;
    QString summaryFolder_;
    QCursor originalCursor_;
    PictureFolderMemory pictureFolders_;
    // A command pumps events: a consecutive run, or the wait for a launched program. Commands
    // that would change what it works on wait for its end.
    bool runInProgress_ = false;
    // The window was asked to close while a command pumped events: the command stops as Escape
    // stops a run, and the window closes after it.
    bool closeRequested_ = false;
    bool closed_ = false;
};

}  // namespace trend
