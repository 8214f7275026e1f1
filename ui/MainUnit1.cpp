/*
 * The main window owns the data, browser and setting models, turns widget events into calls on
 * them, and mirrors the models back into the widgets. Most handlers run inside RunHandler, change
 * a model, then call a mirror method or queue a replot. A load run pumps events while it reads, so
 * runInProgress_ makes other commands return early. During a run a close request is only noted in
 * closeRequested_ and carried out once the run has ended.
 */
#include "MainUnit1.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSignalBlocker>
#include <cstdio>

#include "BusyCursor.h"
#include "ChartPictures.h"
#include "ChartViewRules.h"
#include "CopyDataText.h"
#include "CursorReadout.h"
#include "DesktopDrop.h"
#include "ErrorBox.h"
#include "ExternalViewer.h"
#include "FileFromDesktop.h"
#include "FollowStatusLine.h"
#include "FollowWatch.h"
#include "FormDialogs.h"
#include "HeldUserInput.h"
#include "MainFormMirror.h"
#include "Mydatetimeunit.h"
#include "PathDisplay.h"
#include "PlatformPath.h"
#include "PointInspection.h"
#include "QtText.h"
#include "RootHistoryModel.h"
#include "SummaryWriter.h"
#include "TrendAnalisysForm.h"
#include "TrendChart.h"
#include "ValueAxisRules.h"
#include "Versionunit.h"
#include "ViewHistory.h"
#include "ui_MainUnit1.h"

namespace trend {
namespace {

// Reads the sender's integer tag property; a null sender, or one without the property, gives 0.
int tagOf(const QObject* sender) {
    return sender != nullptr ? sender->property("tag").toInt() : 0;
}

}  // namespace

// reader_ and follow_ are built on state_ and regional_, and setupFiles_ on folders_, so those
// must already be initialised when these are.
TForm1::TForm1(const QString& programFile, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      programFile_(programFile),
      regional_(RegionalSettings::fromProcessLocale()),
      reader_(state_.data, regional_),
      follow_(state_, reader_, browser_, regional_),
      folders_(ProgramFolders::ForProgram(pathFromQ(programFile), UserFolders::FromEnvironment())),
      setupFiles_(SetupFiles::InFolder(folders_.setupFolder(), pathFromQ(programFile))),
      escape_(this) {
    // The dialog hooks start as the real dialogs; being plain members, they can be replaced before
    // a command runs.
    chooseFolder = AskForFolder;
    confirmSave = AskToSave;
    choosePicturePath = AskForPicturePath;
    // startUp must run before the wiring, because connectHandlers and connectChart use the
    // widgets, menus, follow box and followWatch_ that it creates.
    startUp();
    connectHandlers();
    connectChart();
    mirrorBrowser();
    mirrorTopBar();
    mirrorView();
    // The queued call makes the error box appear only after the constructor has returned and the
    // event loop is running.
    QMetaObject::invokeMethod(  // once the window is up, over it
        this, [this] { ShowErrorLines(this, setupFiles_.problemsAtStart()); },
        Qt::QueuedConnection);
}

TForm1::~TForm1() {
    delete ui_->ComboBox1;  // its list reads the history, which goes before the widgets do
}

TrendChart& TForm1::chart() {
    return *ui_->Chart1;
}

// The models start as a new window shows them; start-up adds what comes from outside: the
// folders beside the program, the history and settings files, the default data root and the
// program's version.
void TForm1::startUp() {
    // setupUi comes first, because everything below reaches widgets through ui_.
    ui_->setupUi(this);
    // The label's design text is kept as the caption that showStatus and the follow status line
    // fall back to.
    escapeCaption_ = ui_->Label6->text();
    followBox_ = AddFollowBox(*ui_);
    followWatch_ = new FollowWatch(this);
    // Smaller than the design size, the regions would lie over each other.
    setMinimumSize(873, 701);
    menus_ = CreateWindowMenus(this);
    SetUpFormWidgets(*ui_);
    ShowHistoryInBox(ui_->ComboBox1, browser_.rootBox.Items);
    ui_->Chart1->setRegional(regional_);
    // The program folder, with its trailing delimiter; RaDuvav and SETUP beside it, or in the
    // user's folders when it cannot be written.
    programFolder_ = QFileInfo(programFile_).absolutePath() + QChar(QLatin1Char(kPathDelimiter));
    folders_.Create();
    summaryFolder_ = pathToQ(folders_.summaryFolder());
    setupFiles_.LoadFolderHistory(browser_.rootBox);
    setWindowTitle(QFileInfo(programFile_).completeBaseName());
    browser_.ChooseDefaultRoot();
    // The history offers the summary folder as "RaDuvav" where it lies beside the program, and
    // by its full path where start-up had to put it among the user's folders.
    browser_.summaryFolder = folders_.summaryFolder();
    browser_.rootBox.SeedFolderHistory(browser_.rootText, folders_.besideProgram()
                                                              ? std::string(kSummaryFolderName)
                                                              : folders_.summaryFolder());
    ui_->Label11->setText(QStringLiteral("Build ") + toQ(FileVersionText(pathFromQ(programFile_))));
    // The release label: a fixed text naming the release line, which the build number beside
    // it does not.
    ui_->Label12->setText(QStringLiteral("Beta Test 1.2"));
    // Settings are read after the history is loaded and seeded, and the devices of the root text
    // are listed last, once the root is settled.
    setupFiles_.ReadSettings(browser_.rootBox);
    browser_.listDevicesOfRootText();
}

void TForm1::mirrorBrowser() {
    MirrorBrowser(*ui_, browser_);
}

void TForm1::mirrorTopBar() {
    MirrorTopBarEntries(*ui_, decimation_, rowLimit_);
}

void TForm1::mirrorView() {
    mirrorViewTexts();
    replotChart();
}

void TForm1::mirrorViewTexts() {
    MirrorViewTexts(*ui_, state_);
}

// A queued replot merges several requests made in one event-loop pass into one draw.
void TForm1::replotChart() {
    ui_->Chart1->plot()->replot(QCustomPlot::rpQueuedReplot);
}

// An empty text brings back the saved caption. Otherwise the text is elided at the label's width
// on the chosen side, and the full text goes in the tool tip.
void TForm1::showStatus(const QString& text, const QString& whole, Qt::TextElideMode cut) {
    QLabel* status = ui_->Label6;
    status->setText(text.isEmpty() ? escapeCaption_
                                   : status->fontMetrics().elidedText(text, cut, status->width()));
    status->setToolTip(whole);
}

// repaint paints at once rather than waiting for the event loop, which a load does not reach while
// a file is being read.
void TForm1::showLoadStatus(const QString& text) {
    ui_->Label6->setText(text);
    ui_->Label6->repaint();
}

// Called between files of a run. It repaints the count and status at once, mirrors the browser the
// run walks, and redraws the chart immediately rather than queued. It then pumps events so a close
// request or Escape can arrive.
void TForm1::refreshDuringRun(const RunProgress& progress) {
    ui_->Chart1->Label4()->setText(toQ(state_.pointCountText));
    ui_->Chart1->Label4()->repaint();
    showLoadStatus(QStringLiteral("%1 files, %2 rows read")
                       .arg(progress.filesRead)
                       .arg(progress.rowsAccepted));
    mirrorBrowser();
    ui_->Chart1->plot()->replot(QCustomPlot::rpImmediateRefresh);
    QCoreApplication::processEvents();
}

LoadClickHooks TForm1::loadHooks() {
    LoadClickHooks hooks;
    hooks.consecutive = [this] { return ui_->CheckBox3->isChecked(); };
    // The run polls this; an Escape press since the last poll, or a close request, ends it.
    hooks.escapePressed = [this] {
        QCoreApplication::processEvents(QEventLoop::AllEvents);  // collect key presses
        return escape_.takePressed() || closeRequested_;
    };
    hooks.refreshInterval = [this] { return decimation_.filesBetweenRefreshes(); };
    hooks.refreshWindow = [this](const RunProgress& progress) { refreshDuringRun(progress); };
    // The load takes no other events while a file is read: its progress is painted at once.
    hooks.rowsRead = ThrottledRowsRead(
        [this](size_t rows) { showLoadStatus(QStringLiteral("%1 rows read").arg(rows)); });
    return hooks;
}

// A sender whose tag is 1 makes the load add to the data; any other tag, or no sender, reads anew.
void TForm1::Button1Click(QObject* sender) {
    if (runInProgress_) {
        return;  // a run is pumping events: further load commands wait for its end
    }
    RunHandler(this, [&] {
        // The current time preset and the grid's width go into the state before the run uses them.
        state_.hScaleIndex = ui_->RadioGroup1->ItemIndex();
        state_.valueGrid.Width = ui_->StringGrid1->width();
        const LoadRequest request{decimation_.seconds(), rowLimit_.rowLimit(),
                                  tagOf(sender) == 1 ? LoadMode::Add : LoadMode::Read};
        LoadClickOutcome outcome;
        {
            const BusyCursor busy;
            runInProgress_ = true;
            // An Escape pressed before this run must not stop it.
            escape_.clear();
            outcome = RunLoadClick(state_, reader_, browser_, request, loadHooks(), regional_);
            runInProgress_ = false;
            // The place the run ended is shown elided in the middle, with the full detail in the
            // tool tip.
            showStatus(toQ(outcome.endedAtText), toQ(outcome.endedAtDetail), Qt::ElideMiddle);
            mirrorBrowser();
            mirrorView();
        }
        // When a close was requested during the run, the run's error is handed to
        // closeAfterCommand instead of being shown.
        if (closeRequested_) {
            closeAfterCommand(outcome.error);
            return;
        }
        // The error is rethrown only after the window shows what the run did, so RunHandler
        // reports it over the updated view.
        outcome.rethrowError();
    });
}

// Unticking consecutive mode clears the chart's hint in the state and on the plot.
void TForm1::CheckBox2Click() {
    if (!ui_->CheckBox3->isChecked()) {
        state_.chartHint.clear();
        ui_->Chart1->plot()->setToolTip(QString());
    }
}

// Every change of the root text relists the devices at once; only ComboBox1Exit adds the text to
// the history.
void TForm1::ComboBox1Change() {
    RunHandler(this, [&] {
        browser_.rootBox.Text = pathFromQ(ui_->ComboBox1->currentText());
        browser_.listDevicesOfRootText();
        mirrorBrowser();
    });
}

void TForm1::ComboBox1Exit() {
    RunHandler(this, [&] {
        browser_.rootBox.Text = pathFromQ(ui_->ComboBox1->currentText());
        browser_.rootBox.addTextToHistory();
        mirrorBrowser();
    });
}

void TForm1::Button11Click() {
    RunHandler(this, [&] {
        browser_.rootBox.deleteSelectedEntry();
        mirrorBrowser();
    });
}

void TForm1::Button3Click() {
    if (runInProgress_) {
        return;
    }
    RunHandler(this, [&] {
        std::optional<std::string> chosen;
        // A cancelled dialog leaves chosen empty, and selectRootFolder is still called with it.
        if (auto folder = chooseFolder(this)) {
            chosen = pathFromDialog(*folder);
        }
        browser_.selectRootFolder(chosen);
        mirrorBrowser();
    });
}

// When the command throws, its partial work is mirrored first, and the error then goes on to
// RunHandler.
void TForm1::browserCommand(void (FolderBrowser::*command)()) {
    if (runInProgress_) {
        return;  // the run walks the browser's folders itself
    }
    RunHandler(this, [&] {
        try {
            (browser_.*command)();
        } catch (...) {
            mirrorBrowser();  // what was done before the error stays, and shows
            throw;
        }
        mirrorBrowser();
    });
}

void TForm1::ListBox1DblClick() {
    browserCommand(&FolderBrowser::openSelectedDevice);
}

void TForm1::ListBox2DblClick() {
    browserCommand(&FolderBrowser::openSelectedFolder);
}

void TForm1::ListBox3DblClick() {
    browserCommand(&FolderBrowser::goBackUpTrail);
}

void TForm1::PopupMenu1Popup() {
    // While a run owns the browser, neither item is offered.
    const EntryMenuState enabled = runInProgress_ ? EntryMenuState{} : browser_.entryMenuState();
    menus_.openFolder->setEnabled(enabled.openFolderEnabled);
    menus_.edit->setEnabled(enabled.editEnabled);
}

void TForm1::OpenFolder1Click() {
    launchForEntry(OpenInFileBrowser);
}

void TForm1::Edit1Click() {
    launchForEntry(OpenInTextEditor);
}

// runInProgress_ serves as the busy flag, so during the wait other commands return early and a
// close request sets closeRequested_, which also ends the wait.
void TForm1::launchForEntry(std::optional<std::string> (*launch)(FolderBrowser&,
                                                                 const WhileWaiting&)) {
    if (runInProgress_) {
        return;
    }
    RunHandler(this, [&] {
        const auto failure = LaunchWhilePainting(
            [&](const WhileWaiting& whileWaiting) { return launch(browser_, whileWaiting); },
            runInProgress_, closeRequested_);
        mirrorBrowser();
        // On a close during the wait, any failure message is dropped and the window closes.
        if (closeRequested_) {
            closeAfterCommand(nullptr);
            return;
        }
        if (failure) {
            QMessageBox::warning(this, windowTitle(), toQ(*failure));
        }
    });
}

void TForm1::RadioGroup1Click() {
    RunHandler(this, [&] {
        const BusyCursor busy;
        NoteViewChange(state_);
        state_.hScaleIndex = ui_->RadioGroup1->ItemIndex();
        ApplyTimePreset(state_);
        replotChart();
    });
}

void TForm1::Chart1Zoom() {
    NoteViewChange(state_);  // the state still holds the axes from before the zoom
    ui_->Chart1->readAxes(state_);
    // ClearPresetsAfterZoom updates the preset indexes, which the time and left value groups then
    // show.
    ClearPresetsAfterZoom(state_);
    const QSignalBlocker blocker(ui_->RadioGroup1);
    ui_->RadioGroup1->setItemIndex(state_.hScaleIndex);
    ui_->RadioGroup2->setItemIndex(state_.leftVScaleIndex);
}

// Before every draw the chart shows the state; the series are drawn under the busy cursor.
void TForm1::Chart1BeforeDrawAxes() {
    ui_->Chart1->showState(state_);
}

void TForm1::Chart1BeforeDrawSeries() {
    // The wait cursor stays until Chart1AfterDraw puts originalCursor_ back.
    ui_->Chart1->plot()->setCursor(Qt::WaitCursor);
}

void TForm1::Chart1AfterDraw() {
    // After each draw, the scroll models are resynced with the drawn view and then shown on both
    // bars.
    ResyncScrollBars(state_);
    TrendChart::showScrollBar(ui_->Chart1->ScrollBar1(), state_.timeScroll);
    TrendChart::showScrollBar(ui_->Chart1->ScrollBar2(), state_.valueScroll);
    ui_->Chart1->plot()->setCursor(originalCursor_);
}

void TForm1::Chart1MouseDown(Qt::MouseButton button) {
    // The cursor chosen at the press is kept in originalCursor_, so a redraw during the drag
    // restores it instead of the arrow.
    originalCursor_ = QCursor(button == Qt::RightButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
    ui_->Chart1->plot()->setCursor(originalCursor_);
}

void TForm1::Chart1MouseUp(Qt::MouseButton) {
    originalCursor_ = QCursor(Qt::ArrowCursor);
    ui_->Chart1->plot()->setCursor(originalCursor_);
}

void TForm1::ScrollBar1Scroll() {
    ScrollTimeWindow(state_);
    replotChart();
}

void TForm1::RadioButton1Click(QObject* sender) {
    RunHandler(this, [&] {
        // The button's tag picks the decimation preset.
        decimation_.choosePreset(tagOf(sender));
        mirrorTopBar();
    });
}

void TForm1::Edit2Change() {
    RunHandler(this, [&] {
        decimation_.setText(fromQ(ui_->Edit2->text()));
        mirrorTopBar();
    });
}

void TForm1::FormClose() {
    // closed_ makes the settings save happen only once, even if closing is requested again.
    if (closed_) {
        return;
    }
    closed_ = true;
    // The box's current text, even if it was typed and never added to the history, is saved as the
    // root.
    browser_.rootBox.Text = pathFromQ(ui_->ComboBox1->currentText());
    const SaveOnCloseResult result = setupFiles_.saveOnClose(browser_.rootBox);
    ShowErrorLines(this, result.problems);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (runInProgress_) {  // the command stops at its next look, then the window closes
        closeRequested_ = true;
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TForm1::closeAfterCommand(std::exception_ptr error) {
    // The error is printed rather than shown. close is queued, so it runs after the handler has
    // returned and runInProgress_ is clear, and takes closeEvent's ordinary path.
    PrintDroppedError(error);
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TForm1::openFileFromDesktop(const std::string& path) {
    if (runInProgress_) {
        return;  // the run owns the browser until it ends
    }
    bool opened = false;
    RunHandler(this, [&] {
        const std::optional<std::string> problem = OpenFileFromDesktop(browser_, path);
        mirrorBrowser();
        if (problem) {
            ShowErrorBox(this, toQ(*problem));
        }
        opened = !problem;
    });
    if (opened) {
        // The window is drawn first, so that a long read shows its progress in it.
        WaitUntilExposed(*this, 2000);
        repaint();
        // Reads the file as if Button1 had been clicked.
        Button1Click(ui_->Button1);
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted only when no run is going and it carries a local file; otherwise the
    // window refuses the drop.
    if (!runInProgress_ && !DraggedLocalFile(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    const std::string file = DraggedLocalFile(event->mimeData());
    if (file.empty()) {
        return;
    }
    event->acceptProposedAction();
    // Read after the drop has ended, so that the program the file came from is not held up.
    QMetaObject::invokeMethod(
        this, [this, file] { openFileFromDesktop(file); }, Qt::QueuedConnection);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Key presses in the four limit edits go to Edit4KeyPress; returning true there discards the
    // key.
    if (event->type() == QEvent::KeyPress && (watched == ui_->Edit4 || watched == ui_->Edit5 ||
                                              watched == ui_->Edit6 || watched == ui_->Edit7)) {
        return Edit4KeyPress(static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    // The mouse's back and forward buttons anywhere on the window step the view history, with true
    // meaning back.
    if (event->button() == Qt::BackButton || event->button() == Qt::ForwardButton) {
        event->accept();
        FormViewStep(event->button() == Qt::BackButton);
        return;
    }
    QWidget::mousePressEvent(event);
}

void TForm1::RadioGroup2Click(QObject* sender) {
    RunHandler(this, [&] {
        const BusyCursor busy;
        // The group's tag picks the axis. Its item index is written through VScaleIndex before
        // that axis's preset is applied.
        const int tag = tagOf(sender);
        NoteViewChange(state_);
        VScaleIndex(state_, tag) = static_cast<TRadioGroup*>(sender)->ItemIndex();
        ApplyValuePreset(state_, tag);
        replotChart();
    });
}

void TForm1::Button2Click(QObject* sender) {
    RunHandler(this, [&] {
        const BusyCursor busy;
        NoteViewChange(state_);
        CenterValueAxis(state_, tagOf(sender));
        replotChart();
    });
}

void TForm1::Button8Click(QObject* sender) {
    // Button8 shares Button2's handler, and the sender's tag picks the axis to centre.
    Button2Click(sender);
}

void TForm1::Button9Click() {
    applyTypedLimits(0, state_.leftTopText, state_.leftBottomText);
}

void TForm1::Button10Click() {
    applyTypedLimits(1, state_.rightTopText, state_.rightBottomText);
}

// Axis 0 is the left axis and 1 the right. The texts come from the state, which the edits update
// on every keystroke, and mirrorView shows the result.
void TForm1::applyTypedLimits(int axis, const std::string& top, const std::string& bottom) {
    RunHandler(this, [&] {
        NoteViewChange(state_);
        ApplyTypedLimits(state_, axis, top, bottom, regional_);
        mirrorView();
    });
}

bool TForm1::Edit4KeyPress(QKeyEvent* event) {
    // Return and Enter are eaten; the limits are applied only by Button9 or Button10.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        return true;
    }
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
        return false;  // keys that type nothing: arrows, Delete, shortcuts
    }
    // A typing key passes only if LimitEditAccepts its first UTF-16 unit.
    return !LimitEditAccepts(text.at(0).unicode());
}

void TForm1::ScrollBar2Scroll() {
    ScrollValueWindow(state_);
    replotChart();
}

void TForm1::GetMaxMin1Click() {
    RunHandler(this, [&] {
        ProposeLimitsOfClickedSeries(state_, regional_);
        mirrorViewTexts();
    });
}

void TForm1::Axis1Click(QObject* sender) {
    RunHandler(this, [&] {
        MoveClickedSeriesToAxis(state_, tagOf(sender));
        replotChart();
    });
}

// Returns true only when a right press hit a series and its menu opened. A miss, or a left press
// that shows the clicked point, returns false.
bool TForm1::Chart1ClickSeries(QMouseEvent* event) {
    // A series counts as hit within 4 pixels of the press.
    constexpr double kTolerancePixels = 4.0;
    bool menuOpened = false;
    RunHandler(this, [&] {
        const QPointF at = event->position();
        const auto hit =
            FindSeriesAt(state_, ui_->Chart1->plotPixels(), at.x(), at.y(), kTolerancePixels);
        if (!hit) {
            return;
        }
        if (event->button() == Qt::RightButton) {
            RememberClickedSeries(state_, *hit);
            // The menu opens where the window's frame corner plus the press's place in the
            // chart puts it.
            const QPoint inChart = ui_->Chart1->plot()->mapTo(ui_->Chart1, at.toPoint());
            menus_.seriesMenu->popup(frameGeometry().topLeft() +
                                     ui_->Chart1->mapTo(this, QPoint()) + inChart);
            menuOpened = true;
            return;
        }
        ShowClickedPoint(state_, *hit, regional_);
        mirrorViewTexts();
    });
    return menuOpened;
}

QPixmap TForm1::chartAndValuesPicture() {
    return ChartAndValuesPicture(*this, *ui_->Chart1, *ui_->Panel7);
}

void TForm1::Button5Click() {
    RunHandler(this, [&] { CopyPictureToClipboard(this, chartAndValuesPicture()); });
}

void TForm1::Button6Click() {
    RunHandler(this, [&] {
        const BusyCursor busy;
        QGuiApplication::clipboard()->setText(toQ(CopyDataText(state_.data, regional_)));
    });
}

void TForm1::Button12Click() {
    RunHandler(this, [&] {
        // An empty location ends the command before anything is asked or written.
        const auto location = SummaryLocationFor(state_.data, pathFromQ(summaryFolder_));
        if (!location) {
            return;
        }
        // The device and year folders are created before the question, so they exist even if
        // saving is cancelled.
        CreateFolder(location->deviceFolder);
        CreateFolder(location->yearFolder);
        if (!confirmSave(this, QStringLiteral("Save to ") + pathToQ(location->fullPath))) {
            return;
        }
        const BusyCursor busy;
        SaveSummaryFile(state_.data, *location, TimeZoneText());
    });
}

void TForm1::Button4Click() {
    RunHandler(this, [&] {
        TTrendAnalisys analysis(this, state_.data, regional_);
        analysis.exec();
    });
}

void TForm1::setFollowing(bool on) {
    // Setting the state following already has does nothing. Switching it on starts the watch on
    // the followed file and makes one look at once.
    if (on == follow_.on()) {
        return;
    }
    follow_.setOn(on);
    if (!on) {
        followWatch_->stop();
        return;
    }
    followWatch_->start(follow_.followedFile());
    followTick();
}

void TForm1::followTick() {
    // No look is made during a run. During a modal window, mayLook notes the look so it is made
    // when the window closes.
    if (runInProgress_ || !followWatch_->mayLook()) {
        return;
    }
    const FollowResult result = follow_.look(decimation_.seconds());
    if (result.step == FollowStep::Off) {
        return;
    }
    // The watch moves to whatever file the controller now follows, such as the next file after a
    // NextFile step.
    followWatch_->watch(result.followed);
    if (result.step == FollowStep::NextFile) {
        mirrorBrowser();
    }
    if (result.changedView()) {
        mirrorViewTexts();
        replotChart();
    }
    followStatus_.show(ui_->Label6, result, escapeCaption_);
    if (result.stopped) {
        // Unchecking emits toggled, which calls setFollowing(false) and stops the watch.
        followBox_->setChecked(false);  // following stays off until it is switched on again
        std::fprintf(stderr, "follow stopped: %s: %s\n", result.detail.c_str(),
                     result.file.c_str());
    }
}

void TForm1::Chart1CursorPress(QMouseEvent* event) {
    constexpr double kTolerancePixels = 4.0;
    RunHandler(this, [&] {
        // A left press moves cursor A and a right press moves cursor B. The chart is redrawn only
        // when PressCursor reports a change.
        const CursorName name = event->button() == Qt::RightButton ? CursorName::B : CursorName::A;
        if (PressCursor(state_.cursors, state_.data, ui_->Chart1->plotPixels().time,
                        event->position().x(), name, kTolerancePixels)) {
            replotChart();
        }
    });
}

void TForm1::FormEscapePress(QObject* target) {
    // Escape clears the cursors only when no run is going and it reaches a widget of this window;
    // during a run, Escape is left to the run's poll.
    if (runInProgress_ || !target->isWidgetType() ||
        static_cast<QWidget*>(target)->window() != this) {
        return;
    }
    if (RemoveCursors(state_.cursors)) {
        replotChart();
    }
}

void TForm1::showCursors() {
    // With no cursor set, the readout stays empty.
    const CursorReadout readout = state_.cursors.any()
                                      ? ReadCursors(state_.data, state_.cursors, regional_)
                                      : CursorReadout{};
    ui_->Chart1->showCursors(state_.cursors, readout);
}

}  // namespace trend
