#include "MainUnit1.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include "BusyCursor.h"
#include "ChartViewRules.h"
#include "CopyDataText.h"
#include "CursorReadout.h"
#include "ErrorBox.h"
#include "ExternalViewer.h"
#include "FileFromDesktop.h"
#include "FolderScanCache.h"
#include "HScalePresets.h"
#include "LoadIntoView.h"
#include "Mydatetimeunit.h"
#include "PlatformPath.h"
#include "PointInspection.h"
#include "QtText.h"
#include "RunControl.h"
#include "SummaryWriter.h"
#include "TrendAnalisysForm.h"
#include "TrendChart.h"
#include "ValueAxisRules.h"
#include "Versionunit.h"
#include "ui_MainUnit1.h"

namespace trend {
namespace {

int tagOf(const QObject* sender) {
    return sender != nullptr ? sender->property("tag").toInt() : 0;
}

// A path cut in the middle to fit width pixels, keeping the last folder's name whole where it
// fits at all.
QString fittedPath(const QFontMetrics& metrics, const QString& path, int width) {
    const QString middle = metrics.elidedText(path, Qt::ElideMiddle, width);
    const QString last = path.section(QLatin1Char(kPathDelimiter), -1);
    return middle.endsWith(last) ? middle : metrics.elidedText(path, Qt::ElideLeft, width);
}

// Draws each path of a list cut in the middle to the list's width, so that the levels of the
// folder trail stay told apart by their last folders.
class PathItemDelegate : public QStyledItemDelegate {
public:
    explicit PathItemDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::max(1, list_->viewport()->width()));
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = fittedPath(option->fontMetrics, option->text, option->rect.width() - 6);
    }

private:
    QListWidget* list_;
};

// Shows a path in a label of its region: cut to the label's room, whole in the tool tip.
void showPath(QLabel* label, const std::string& path, int room) {
    const QString text = toQ(path);
    label->setText(fittedPath(label->fontMetrics(), text, room));
    label->setToolTip(text != label->text() ? text : QString());
}

// Items hold the model's text; a list of paths shows them whole in their tool tips.
void showList(QListWidget* widget, const ListBoxModel& model, bool paths = false) {
    const QSignalBlocker blocker(widget);
    bool same = widget->count() == model.Count();
    for (int i = 0; same && i < model.Count(); ++i) {
        same = widget->item(i)->text() == toQ(model.Item(i));
    }
    if (!same) {
        widget->clear();
        for (const auto& name : model.Items()) {
            auto* item = new QListWidgetItem(toQ(name), widget);
            if (paths) {
                item->setToolTip(item->text());
            }
        }
    }
    widget->setCurrentRow(model.ItemIndex());
    if (model.ItemIndex() < 0) {
        widget->clearSelection();
    }
}

// Narrows, then shrinks, the label's font until sample fits its width.
void fitFontToWidth(QLabel* label, const QString& sample) {
    QFont font = label->font();
    const int room = label->width() - 2 * label->margin() - 2;
    for (int stretch :
         {int(QFont::Unstretched), int(QFont::SemiCondensed), int(QFont::Condensed)}) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(sample) <= room) {
            label->setFont(font);
            return;
        }
    }
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(sample) > room) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    label->setFont(font);
}

void setText(QLabel* label, const std::string& text) {
    label->setText(toQ(text));
}

// The loader's hooks for a click of the window, noting each file's progress for the display.
class WindowRunHooks : public BrowserRunHooks {
public:
    WindowRunHooks(FolderBrowser& browser, RunControlHooks hooks, RunProgress& progress)
        : BrowserRunHooks(browser, std::move(hooks)), progress_(progress) {}
    bool continueRun(const RunProgress& progress) override {
        progress_ = progress;
        return BrowserRunHooks::continueRun(progress);
    }

private:
    RunProgress& progress_;
};

// The first local file of a drag, empty when it carries none.
QString draggedFile(const QMimeData* data) {
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

}  // namespace

TForm1::TForm1(const QString& programFile, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      programFile_(programFile),
      regional_(RegionalSettings::fromProcessLocale()),
      reader_(state_.data, regional_),
      folders_(ProgramFolders::ForProgram(fromQ(programFile), UserFolders::FromEnvironment())),
      setupFiles_(SetupFiles::InFolder(folders_.setupFolder(), fromQ(programFile))),
      escape_(this) {
    chooseFolder = [](QWidget* owner) -> std::optional<QString> {
        const QString folder =
            QFileDialog::getExistingDirectory(owner, QStringLiteral("Select Folder"));
        if (folder.isEmpty()) {
            return std::nullopt;
        }
        return QDir::toNativeSeparators(folder);
    };
    confirmSave = [](QWidget* owner, const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok | QMessageBox::Cancel,
                        owner);
        return box.exec() == QMessageBox::Ok;
    };
    startUp();
    connectHandlers();
    // A file dropped anywhere on the window is read; the edits pass drops on to it.
    setAcceptDrops(true);
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        edit->setAcceptDrops(false);
    }
    mirrorBrowser();
    mirrorDecimation();
    mirrorView();
}

TForm1::~TForm1() = default;

TrendChart& TForm1::chart() {
    return *ui_->Chart1;
}

void TForm1::startUp() {
    // The controls of the form description.
    ui_->setupUi(this);
    escapeCaption_ = ui_->Label6->text();
    // "follow" sits beside "consecutive mode" in the room its caption leaves.
    ui_->CheckBox3->resize(130, ui_->CheckBox3->height());
    followBox_ = new QCheckBox(QStringLiteral("follow"), ui_->Panel5);
    followBox_->setObjectName(QStringLiteral("FollowBox"));
    followBox_->setGeometry(140, ui_->CheckBox3->y(), 76, ui_->CheckBox3->height());
    followBox_->setToolTip(
        QStringLiteral("Show new rows of the file read last as they are "
                       "recorded (F5)"));
    followWatcher_ = new QFileSystemWatcher(this);
    followTimer_ = new QTimer(this);
    followTimer_->setInterval(500);
    // Smaller than the design size, the regions would lie over each other.
    setMinimumSize(873, 701);
    // The time of a point must fit its label whatever font stands in for the design's.
    fitFontToWidth(ui_->Label9, QStringLiteral(" 2088/12/28 23:59:59.999"));
    ui_->Chart1->setRegional(regional_);
    popupMenu1_ = new QMenu(this);
    openFolder1_ = popupMenu1_->addAction(QStringLiteral("Open Folder"));
    openFolder1_->setObjectName(QStringLiteral("OpenFolder1"));
    edit1_ = popupMenu1_->addAction(QStringLiteral("Edit"));
    edit1_->setObjectName(QStringLiteral("Edit1"));
    popupMenu2_ = new QMenu(this);
    popupMenu2_->setObjectName(QStringLiteral("PopupMenu2"));
    const std::pair<const char*, int> axisItems[] = {{"LeftAxis", 0}, {"RightAxis", 1}};
    for (const auto& [caption, tag] : axisItems) {
        QAction* item = popupMenu2_->addAction(QString::fromLatin1(caption));
        item->setObjectName(QString::fromLatin1(caption) + QStringLiteral("1"));
        item->setProperty("tag", tag);
        connect(item, &QAction::triggered, this, [this, item] { Axis1Click(item); });
    }
    QAction* getMaxMin = popupMenu2_->addAction(QStringLiteral("GetMaxMin"));
    getMaxMin->setObjectName(QStringLiteral("GetMaxMin1"));
    connect(getMaxMin, &QAction::triggered, this, &TForm1::GetMaxMin1Click);
    ui_->StringGrid1->horizontalHeader()->setVisible(false);
    ui_->StringGrid1->verticalHeader()->setVisible(false);
    ui_->StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    QFont gridFont = ui_->StringGrid1->font();
    gridFont.setPixelSize(12);
    ui_->StringGrid1->setFont(gridFont);
    ui_->StringGrid1->setColumnWidth(0, 40);
    ui_->ListBox3->setItemDelegate(new PathItemDelegate(ui_->ListBox3));
    ui_->ListBox3->horizontalScrollBar()->setRange(0, 1000);
    ui_->ListBox2->horizontalScrollBar()->setRange(0, 1000);
    ui_->Label7->setWordWrap(false);
    QStringList hScaleCaptions;
    for (const HScalePreset& preset : HScalePresets()) {
        hScaleCaptions << QString::fromLatin1(preset.caption.data(),
                                              static_cast<qsizetype>(preset.caption.size()));
    }
    ui_->RadioGroup1->setItems(hScaleCaptions);
    QStringList vScaleCaptions;
    for (const char* caption : kVScaleCaptions) {
        vScaleCaptions << QString::fromLatin1(caption);
    }
    ui_->RadioGroup2->setItems(vScaleCaptions);
    ui_->RadioGroup3->setItems(vScaleCaptions);
    browser_.FDataFolder.clear();
    browser_.FTrendFileMark.clear();
    state_.data.DeviceTitle.clear();
    browser_.FTrendFileMark = "Trend";
    // The program folder, with its trailing delimiter; RaDuvav and SETUP beside it, or in the
    // user's folders when it cannot be written.
    programFolder_ = QFileInfo(programFile_).absolutePath() + QChar(QLatin1Char(kPathDelimiter));
    folders_.Create();
    summaryFolder_ = toQ(folders_.summaryFolder());
    setupFiles_.LoadFolderHistory(browser_.rootBox);
    state_.data.ClearPoints();
    setWindowTitle(QFileInfo(programFile_).completeBaseName());
    state_.leftAxis.SetMinMax(-5, 105);
    originalCursor_ = QCursor(Qt::ArrowCursor);
    state_.pointCountText.clear();
    state_.lastTimeText.clear();
    state_.sampleIntervalText.clear();
    browser_.openedFromFolder.clear();
    browser_.openedFromName.clear();
    browser_.openedEntryName.clear();
    state_.FDecimationSeconds = 0;
    browser_.ChooseDefaultRoot();
    // The history offers the summary folder as "RaDuvav" where it lies beside the program, and
    // by its full path where start-up had to put it among the user's folders.
    browser_.summaryFolder = folders_.summaryFolder();
    browser_.rootBox.SeedFolderHistory(browser_.rootText, folders_.besideProgram()
                                                              ? std::string(kSummaryFolderName)
                                                              : folders_.summaryFolder());
    // The value format "0.0" is the chart's own; the proposed limits.
    state_.leftTopText = "100.0";
    state_.leftBottomText = "0.0";
    state_.rightTopText = "100.0";
    state_.rightBottomText = "0.0";
    ui_->Label11->setText(QStringLiteral("Build ") + toQ(FileVersionText(fromQ(programFile_))));
    ui_->Label12->setText(QStringLiteral("Beta Test 1.2"));
    setupFiles_.ReadSettings(browser_.rootBox);
    browser_.ComboBox1Change();
}

void TForm1::connectHandlers() {
    Ui::TForm1& f = *ui_;
    connect(f.Button1, &QPushButton::clicked, this, [this] { Button1Click(ui_->Button1); });
    connect(f.Button7, &QPushButton::clicked, this, [this] { Button1Click(ui_->Button7); });
    connect(f.CheckBox3, &QCheckBox::clicked, this, &TForm1::CheckBox2Click);
    connect(f.ComboBox1, &QComboBox::editTextChanged, this, &TForm1::ComboBox1Change);
    // The entry the user picked is the selected one; typing leaves none selected, and a new
    // list has none either, so "Delete Item from pull down" deletes only what the user chose.
    connect(f.ComboBox1, &QComboBox::activated, this,
            [this](int index) { browser_.rootBox.ItemIndex = index; });
    connect(f.ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
            [this] { browser_.rootBox.ItemIndex = -1; });
    // Leaving the box is the focus moving to another control of this window: not the box's own
    // drop-down list opening, nor another application taking the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        QComboBox* box = ui_->ComboBox1;
        const bool wasInBox = old != nullptr && (old == box || box->isAncestorOf(old));
        const bool nowOutside =
            now != nullptr && now != box && !box->isAncestorOf(now) && now->window() == window();
        if (wasInBox && nowOutside) {
            ComboBox1Exit();
        }
    });
    // A selection or a tick the user makes reaches its model at once; the mirror writes the
    // models back with the widgets' signals blocked, so it never undoes what the user chose.
    for (auto [widget, model] :
         {std::pair{f.ListBox1, &browser_.deviceList}, std::pair{f.ListBox2, &browser_.entryList},
          std::pair{f.ListBox3, &browser_.folderTrail}}) {
        connect(widget, &QListWidget::itemSelectionChanged, this, [widget, model] {
            const QModelIndexList rows = widget->selectionModel()->selectedRows();
            model->setItemIndex(rows.isEmpty() ? -1 : rows.first().row());
        });
    }
    connect(f.CheckBox1, &QCheckBox::toggled, this,
            [this](bool checked) { browser_.pluginLayout = checked; });
    connect(f.Button11, &QPushButton::clicked, this, &TForm1::Button11Click);
    connect(f.Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(f.ListBox1, &QListWidget::itemDoubleClicked, this, &TForm1::ListBox1DblClick);
    connect(f.ListBox2, &QListWidget::itemDoubleClicked, this, &TForm1::ListBox2DblClick);
    connect(f.ListBox3, &QListWidget::itemDoubleClicked, this, &TForm1::ListBox3DblClick);
    connect(f.ListBox2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1Popup();
        popupMenu1_->popup(ui_->ListBox2->viewport()->mapToGlobal(at));
    });
    connect(openFolder1_, &QAction::triggered, this, &TForm1::OpenFolder1Click);
    connect(edit1_, &QAction::triggered, this, &TForm1::Edit1Click);
    connect(f.RadioGroup1, &TRadioGroup::clicked, this, &TForm1::RadioGroup1Click);
    for (QRadioButton* button :
         {f.RadioButton1, f.RadioButton2, f.RadioButton3, f.RadioButton4, f.RadioButton5}) {
        connect(button, &QRadioButton::clicked, this,
                [this, button] { RadioButton1Click(button); });
    }
    connect(f.Edit2, &QLineEdit::textEdited, this, &TForm1::Edit2Change);
    // Button4 stays hidden; Ctrl+Shift+T stands in for its click.
    connect(f.Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+T")), this),
            &QShortcut::activated, this, &TForm1::Button4Click);
    connect(f.UpDown1, &TUpDown::arrowClicked, this, [this](bool up) {
        RunHandler(this, [&] {
            decimation_.arrowClick(up);
            mirrorDecimation();
        });
    });

    connect(f.RadioGroup2, &TRadioGroup::clicked, this,
            [this] { RadioGroup2Click(ui_->RadioGroup2); });
    connect(f.RadioGroup3, &TRadioGroup::clicked, this,
            [this] { RadioGroup2Click(ui_->RadioGroup3); });
    connect(f.Button2, &QPushButton::clicked, this, [this] { Button2Click(ui_->Button2); });
    connect(f.Button8, &QPushButton::clicked, this, [this] { Button8Click(ui_->Button8); });
    connect(f.Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    connect(f.Button10, &QPushButton::clicked, this, &TForm1::Button10Click);
    for (auto [edit, text] :
         {std::pair{f.Edit4, &state_.leftTopText}, std::pair{f.Edit5, &state_.leftBottomText},
          std::pair{f.Edit6, &state_.rightTopText}, std::pair{f.Edit7, &state_.rightBottomText}}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this,
                [text](const QString& typed) { *text = fromQ(typed); });
    }
    connect(f.Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(f.Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(f.Button12, &QPushButton::clicked, this, &TForm1::Button12Click);
    connect(followBox_, &QCheckBox::toggled, this, &TForm1::setFollowing);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
            [this] { followBox_->toggle(); });
    connect(followWatcher_, &QFileSystemWatcher::fileChanged, this, &TForm1::followTick);
    connect(followTimer_, &QTimer::timeout, this, &TForm1::followTick);

    TrendChart* chart = f.Chart1;
    chart->plot()->pressHandler = [this](QMouseEvent* event) { return Chart1ClickSeries(event); };
    connect(chart->ScrollBar2(), &QScrollBar::actionTriggered, this,
            [this](int) { ScrollBar2Scroll(); });
    connect(chart->ScrollBar2(), &QScrollBar::valueChanged, this, [this](int value) {
        state_.valueScroll.setPosition(value);
        ScrollBar2Scroll();
    });
    TrendPlot* plot = chart->plot();
    connect(plot, &QCustomPlot::beforeReplot, this, [this] {
        ui_->Chart1->showSeries(state_.data);
        ui_->Chart1->showView(state_);
        Chart1BeforeDrawChart();
        Chart1BeforeDrawAxes();
        Chart1BeforeDrawSeries();
    });
    connect(plot, &QCustomPlot::afterReplot, this, &TForm1::Chart1AfterDraw);
    connect(plot, &TrendPlot::zoomed, this, &TForm1::Chart1Zoom);
    connect(plot, &TrendPlot::panned, this, [this] { ui_->Chart1->readAxes(state_); });
    connect(plot, &TrendPlot::chartMouseDown, this, &TForm1::Chart1MouseDown);
    connect(plot, &TrendPlot::chartMouseUp, this, &TForm1::Chart1MouseUp);
    connect(chart->ScrollBar1(), &QScrollBar::actionTriggered, this,
            [this](int) { ScrollBar1Scroll(); });
    connect(chart->ScrollBar1(), &QScrollBar::valueChanged, this, [this](int value) {
        state_.timeScroll.setPosition(value);  // the bar's new position, after the notification
        ScrollBar1Scroll();
    });
    connect(chart, &TrendChart::legendCheckClicked, this, [this](int index) {
        RunHandler(this, [&] {
            TrendSeries& series = state_.data.Series(static_cast<size_t>(index));
            series.Active = !series.Active;
            replotChart();
        });
    });
    // The A/B cursors.
    connect(plot, &TrendPlot::cursorPress, this, &TForm1::Chart1CursorPress);
    connect(plot, &QCustomPlot::beforeReplot, this, &TForm1::showCursors);
    escape_.onPress = [this](QObject* target) { FormEscapePress(target); };
}

void TForm1::mirrorBrowser() {
    Ui::TForm1& f = *ui_;
    {
        const QSignalBlocker blocker(f.ComboBox1);
        QStringList items;
        for (const auto& item : browser_.rootBox.Items) {
            items << toQ(item);
        }
        bool same = f.ComboBox1->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i) {
            same = f.ComboBox1->itemText(i) == items[i];
        }
        if (!same) {
            f.ComboBox1->clear();
            f.ComboBox1->addItems(items);
        }
        if (f.ComboBox1->currentText() != toQ(browser_.rootBox.Text)) {
            f.ComboBox1->setEditText(toQ(browser_.rootBox.Text));
        }
    }
    // The root label ends where the decimation presets begin.
    const int besidePresets =
        f.RadioButton1->mapTo(this, QPoint()).x() - f.Label1->mapTo(this, QPoint()).x() - 6;
    showPath(f.Label1, browser_.rootText, std::min(f.Label1->width(), besidePresets));
    showList(f.ListBox1, browser_.deviceList);
    showList(f.ListBox2, browser_.entryList);
    showList(f.ListBox3, browser_.folderTrail, true);
    showPath(f.Label7, browser_.openedFromFolder, f.Label7->width());
    setText(f.Label8, browser_.openedFromName);
    setText(f.Label10, browser_.openedEntryName);
    const QSignalBlocker blocker(f.CheckBox1);
    f.CheckBox1->setChecked(browser_.pluginLayout);
}

void TForm1::mirrorDecimation() {
    Ui::TForm1& f = *ui_;
    const QString text = toQ(decimation_.text());
    if (f.Edit2->text() != text) {
        const QSignalBlocker blocker(f.Edit2);
        f.Edit2->setText(text);
    }
    QRadioButton* buttons[] = {f.RadioButton1, f.RadioButton2, f.RadioButton3, f.RadioButton4,
                               f.RadioButton5};
    for (int i = 0; i < 5; ++i) {
        const QSignalBlocker blocker(buttons[i]);
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(decimation_.CheckedIndex() == i);
        buttons[i]->setAutoExclusive(true);
    }
}

void TForm1::mirrorView() {
    mirrorViewTexts();
    replotChart();
}

void TForm1::mirrorViewTexts() {
    Ui::TForm1& f = *ui_;
    setText(f.Chart1->Label4(), state_.pointCountText);
    setText(f.Label9, state_.lastTimeText);
    setText(f.Label13, state_.sampleIntervalText);
    for (auto [edit, text] :
         {std::pair{f.Edit4, &state_.leftTopText}, std::pair{f.Edit5, &state_.leftBottomText},
          std::pair{f.Edit6, &state_.rightTopText}, std::pair{f.Edit7, &state_.rightBottomText}}) {
        if (edit->text() != toQ(*text)) {
            edit->setText(toQ(*text));
        }
    }
    f.Chart1->plot()->setToolTip(toQ(state_.chartHint));
    f.Button7->setEnabled(state_.addFileEnabled);
    {
        const QSignalBlocker blocker(f.RadioGroup1);
        f.RadioGroup1->setItemIndex(state_.hScaleIndex);
        f.RadioGroup2->setItemIndex(state_.leftVScaleIndex);
        f.RadioGroup3->setItemIndex(state_.rightVScaleIndex);
    }
    QTableWidget* grid = f.StringGrid1;
    const ValueGrid& cells = state_.valueGrid;
    grid->setRowCount(cells.RowCount());
    for (int row = 0; row < cells.RowCount(); ++row) {
        QTableWidgetItem* item = grid->item(row, 0);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            grid->setItem(row, 0, item);
        }
        item->setText(toQ(cells.Cells[static_cast<size_t>(row)]));
    }
    if (cells.ColWidth0 != 64) {
        grid->setColumnWidth(0, cells.ColWidth0);
    }
}

void TForm1::replotChart() {
    ui_->Chart1->plot()->replot(QCustomPlot::rpQueuedReplot);
}

void TForm1::showLoadStatus(const QString& text) {
    ui_->Label6->setText(text);
    ui_->Label6->repaint();
}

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

void TForm1::Button1Click(QObject* sender) {
    if (runInProgress_) {
        return;  // a run is pumping events: further load commands wait for its end
    }
    RunHandler(this, [&] {
        state_.hScaleIndex = ui_->RadioGroup1->ItemIndex();
        state_.valueGrid.Width = ui_->StringGrid1->width();
        const LoadRequest request{fromQ(ui_->Edit2->text()), fromQ(ui_->Edit3->text()),
                                  tagOf(sender) == 1 ? LoadMode::Add : LoadMode::Read};
        RunProgress progress;
        RunControlHooks hooks;
        hooks.consecutive = [this] { return ui_->CheckBox3->isChecked(); };
        hooks.escapePressed = [this] {
            QCoreApplication::processEvents(QEventLoop::AllEvents);  // collect key presses
            return escape_.takePressed();
        };
        hooks.refreshWindow = [this, &progress] { refreshDuringRun(progress); };
        hooks.refreshIntervalText = [this] { return fromQ(ui_->Edit2->text()); };
        WindowRunHooks runHooks(browser_, std::move(hooks), progress);
        const BusyCursor busy;
        runInProgress_ = true;
        escape_.clear();
        struct RunEnd {
            TForm1* form;
            std::string endedAt;  // the file a run could not open, which ended it
            std::string reason;
            ~RunEnd() {
                form->runInProgress_ = false;
                form->ui_->Label6->setText(form->escapeCaption_);
                form->ui_->Label6->setToolTip(QString());
                if (!endedAt.empty()) {
                    // Where and why the run ended, in the status line; the whole text on hover.
                    const QString text = QStringLiteral("run ended at ") +
                                         toQ(LastPathComponent(endedAt)) + QStringLiteral(": ") +
                                         toQ(reason);
                    QLabel* status = form->ui_->Label6;
                    status->setText(
                        status->fontMetrics().elidedText(text, Qt::ElideMiddle, status->width()));
                    status->setToolTip(QStringLiteral("run ended at ") + toQ(endedAt) +
                                       QStringLiteral(": ") + toQ(reason));
                }
                form->mirrorBrowser();
                form->mirrorView();
            }
        } runEnd{this, {}, {}};
        // A long file shows the rows read so far, painted at once: the load takes no other
        // events while a file is read.
        QElapsedTimer sinceStart;
        sinceStart.start();
        qint64 shownAt = 0;
        const auto rowsRead = [&](size_t rows) {
            const qint64 now = sinceStart.elapsed();
            if (now >= 500 && now - shownAt >= 100) {
                shownAt = now;
                showLoadStatus(QStringLiteral("%1 rows read").arg(rows));
            }
        };
        const LoadResult result =
            LoadAndShow(state_, reader_, request, runHooks, regional_, rowsRead);
        runEnd.endedAt = result.unopenedFile;
        runEnd.reason = result.unopenedReason;
    });
}

void TForm1::CheckBox2Click() {
    if (!ui_->CheckBox3->isChecked()) {
        state_.chartHint.clear();
        ui_->Chart1->plot()->setToolTip(QString());
    }
}

void TForm1::ComboBox1Change() {
    RunHandler(this, [&] {
        browser_.rootBox.Text = fromQ(ui_->ComboBox1->currentText());
        browser_.ComboBox1Change();
        mirrorBrowser();
    });
}

void TForm1::ComboBox1Exit() {
    RunHandler(this, [&] {
        browser_.rootBox.Text = fromQ(ui_->ComboBox1->currentText());
        browser_.rootBox.ComboBox1Exit();
        mirrorBrowser();
    });
}

void TForm1::Button11Click() {
    RunHandler(this, [&] {
        browser_.rootBox.Button11Click();
        mirrorBrowser();
    });
}

void TForm1::Button3Click() {
    if (runInProgress_) {
        return;
    }
    RunHandler(this, [&] {
        std::optional<std::string> chosen;
        if (auto folder = chooseFolder(this)) {
            chosen = fromQ(*folder);
        }
        browser_.Button3Click(chosen);
        mirrorBrowser();
    });
}

void TForm1::browserCommand(void (FolderBrowser::*command)()) {
    if (runInProgress_) {
        return;  // the run walks the browser's folders itself
    }
    RunHandler(this, [&] {
        struct Mirror {
            TForm1* form;
            ~Mirror() { form->mirrorBrowser(); }  // also after an error: what was done stays
        } mirror{this};
        (browser_.*command)();
    });
}

void TForm1::ListBox1DblClick() {
    browserCommand(&FolderBrowser::ListBox1DblClick);
}

void TForm1::ListBox2DblClick() {
    browserCommand(&FolderBrowser::ListBox2DblClick);
}

void TForm1::ListBox3DblClick() {
    browserCommand(&FolderBrowser::ListBox3DblClick);
}

void TForm1::PopupMenu1Popup() {
    if (runInProgress_) {
        openFolder1_->setEnabled(false);  // the run owns the browser until it ends
        edit1_->setEnabled(false);
        return;
    }
    const PopupMenuState enabled = browser_.PopupMenu1Popup();
    openFolder1_->setEnabled(enabled.openFolderEnabled);
    edit1_->setEnabled(enabled.editEnabled);
}

void TForm1::OpenFolder1Click() {
    if (runInProgress_) {
        return;
    }
    RunHandler(this, [&] {
        const std::optional<std::string> failure = trend::OpenFolder1Click(browser_);
        mirrorBrowser();
        if (failure) {
            QMessageBox::warning(this, windowTitle(), toQ(*failure));
        }
    });
}

void TForm1::Edit1Click() {
    if (runInProgress_) {
        return;
    }
    RunHandler(this, [&] {
        const std::optional<std::string> failure = trend::Edit1Click(browser_);
        mirrorBrowser();
        if (failure) {
            QMessageBox::warning(this, windowTitle(), toQ(*failure));
        }
    });
}

void TForm1::RadioGroup1Click() {
    RunHandler(this, [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        state_.hScaleIndex = ui_->RadioGroup1->ItemIndex();
        trend::RadioGroup1Click(state_);
        replotChart();
    });
}

void TForm1::Chart1Zoom() {
    ui_->Chart1->readAxes(state_);
    trend::Chart1Zoom(state_);
    const QSignalBlocker blocker(ui_->RadioGroup1);
    ui_->RadioGroup1->setItemIndex(state_.hScaleIndex);
    ui_->RadioGroup2->setItemIndex(state_.leftVScaleIndex);
}

void TForm1::Chart1BeforeDrawAxes() {
    ui_->Chart1->setTimeLabelPattern(BottomAxisLabelPattern(state_.timeAxis));
}

void TForm1::Chart1BeforeDrawSeries() {
    ui_->Chart1->setCursor(Qt::WaitCursor);
    const auto [left, right] = WindowEndTexts(state_.timeAxis, regional_);
    setText(ui_->Chart1->Label2(), left);
    setText(ui_->Chart1->Label3(), right);
}

void TForm1::Chart1AfterDraw() {
    ResyncScrollBars(state_);
    TrendChart::showScrollBar(ui_->Chart1->ScrollBar1(), state_.timeScroll);
    TrendChart::showScrollBar(ui_->Chart1->ScrollBar2(), state_.valueScroll);
    ui_->Chart1->setCursor(originalCursor_);
}

void TForm1::Chart1MouseDown(Qt::MouseButton button) {
    originalCursor_ = QCursor(button == Qt::RightButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
    ui_->Chart1->plot()->setCursor(originalCursor_);
}

void TForm1::Chart1MouseUp(Qt::MouseButton) {
    originalCursor_ = QCursor(Qt::ArrowCursor);
    ui_->Chart1->plot()->setCursor(originalCursor_);
}

void TForm1::ScrollBar1Scroll() {
    trend::ScrollBar1Scroll(state_);
    replotChart();
}

void TForm1::RadioButton1Click(QObject* sender) {
    RunHandler(this, [&] {
        decimation_.RadioButton1Click(tagOf(sender));
        mirrorDecimation();
    });
}

void TForm1::Edit2Change() {
    RunHandler(this, [&] {
        decimation_.setText(fromQ(ui_->Edit2->text()));
        mirrorDecimation();
    });
}

void TForm1::FormClose() {
    if (closed_) {
        return;
    }
    closed_ = true;
    browser_.rootBox.Text = fromQ(ui_->ComboBox1->currentText());
    const FormCloseResult result = setupFiles_.FormClose(browser_.rootBox);
    if (result.settingsError) {
        ShowErrorBox(this, toQ(*result.settingsError));
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm1::openFileFromDesktop(const QString& path) {
    if (runInProgress_) {
        return;  // the run owns the browser until it ends
    }
    bool opened = false;
    RunHandler(this, [&] {
        const std::optional<std::string> problem = OpenFileFromDesktop(browser_, fromQ(path));
        mirrorBrowser();
        if (problem) {
            ShowErrorBox(this, toQ(*problem));
        }
        opened = !problem;
    });
    if (opened) {
        // The window is drawn first, so that a long read shows its progress in it.
        QElapsedTimer waited;
        waited.start();
        while (isVisible() && windowHandle() != nullptr && !windowHandle()->isExposed() &&
               waited.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        }
        repaint();
        Button1Click(ui_->Button1);
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!runInProgress_ && !draggedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    const QString file = draggedFile(event->mimeData());
    if (file.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // Read after the drop has ended, so that the program the file came from is not held up.
    QMetaObject::invokeMethod(
        this, [this, file] { openFileFromDesktop(file); }, Qt::QueuedConnection);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == ui_->Edit4 || watched == ui_->Edit5 ||
                                              watched == ui_->Edit6 || watched == ui_->Edit7)) {
        return Edit4KeyPress(static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::RadioGroup2Click(QObject* sender) {
    RunHandler(this, [&] {
        const BusyCursor busy;
        const int tag = tagOf(sender);
        VScaleIndex(state_, tag) = static_cast<TRadioGroup*>(sender)->ItemIndex();
        trend::RadioGroup2Click(state_, tag);
        replotChart();
    });
}

void TForm1::Button2Click(QObject* sender) {
    RunHandler(this, [&] {
        const BusyCursor busy;
        CenterValueAxis(state_, tagOf(sender));
        replotChart();
    });
}

void TForm1::Button8Click(QObject* sender) {
    Button2Click(sender);
}

void TForm1::Button9Click() {
    RunHandler(this, [&] {
        ApplyTypedLimits(state_, 0, state_.leftTopText, state_.leftBottomText, regional_);
        mirrorView();
    });
}

void TForm1::Button10Click() {
    RunHandler(this, [&] {
        ApplyTypedLimits(state_, 1, state_.rightTopText, state_.rightBottomText, regional_);
        mirrorView();
    });
}

bool TForm1::Edit4KeyPress(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        return true;
    }
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
        return false;  // keys that type nothing: arrows, Delete, shortcuts
    }
    return !LimitEditAccepts(text.at(0).unicode());
}

void TForm1::ScrollBar2Scroll() {
    trend::ScrollBar2Scroll(state_);
    replotChart();
}

void TForm1::GetMaxMin1Click() {
    RunHandler(this, [&] {
        trend::GetMaxMin1Click(state_, regional_);
        mirrorViewTexts();
    });
}

void TForm1::Axis1Click(QObject* sender) {
    RunHandler(this, [&] {
        trend::Axis1Click(state_, tagOf(sender));
        replotChart();
    });
}

bool TForm1::Chart1ClickSeries(QMouseEvent* event) {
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
            popupMenu2_->popup(frameGeometry().topLeft() + ui_->Chart1->mapTo(this, QPoint()) +
                               inChart);
            menuOpened = true;
            return;
        }
        trend::Chart1ClickSeries(state_, *hit, regional_);
        mirrorViewTexts();
    });
    return menuOpened;
}

void TForm1::Button5Click() {
    RunHandler(this, [&] {
        const QRect chartArea(ui_->Chart1->mapTo(this, QPoint()), ui_->Chart1->size());
        const QSize size(ui_->Chart1->width() + ui_->Panel7->width() + 2,
                         ui_->Chart1->height() + 2);
        QPixmap picture(size);
        picture.fill(palette().window().color());
        render(&picture, QPoint(), QRegion(QRect(chartArea.topLeft(), size)));
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (picture.isNull() || clipboard == nullptr) {
            QMessageBox::information(this, QString(),
                                     QStringLiteral("Failed to copy image to clipboard!"));
            return;
        }
        clipboard->setPixmap(picture);
        if (clipboard->pixmap().size() != size) {
            QMessageBox::information(this, QString(),
                                     QStringLiteral("Failed to copy image to clipboard!"));
        }
    });
}

void TForm1::Button6Click() {
    RunHandler(this, [&] {
        const BusyCursor busy;
        QGuiApplication::clipboard()->setText(toQ(CopyDataText(state_.data, regional_)));
    });
}

void TForm1::Button12Click() {
    RunHandler(this, [&] {
        const auto location = SummaryLocationFor(state_.data, fromQ(summaryFolder_));
        if (!location) {
            return;
        }
        CreateFolder(location->deviceFolder);
        CreateFolder(location->yearFolder);
        if (!confirmSave(this, QStringLiteral("Save to ") + toQ(location->fullPath))) {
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
    if (on == following_) {
        return;
    }
    following_ = on;
    if (!followWatcher_->files().isEmpty()) {
        followWatcher_->removePaths(followWatcher_->files());
    }
    if (!on) {
        followTimer_->stop();
        return;
    }
    // The watcher answers at once where the file system tells of changes; the slow poll
    // stands in where it does not, and notices the next file of the recorder.
    if (!reader_.followedFile().empty()) {
        followWatcher_->addPath(toQ(ToFileSystemPath(reader_.followedFile())));
    }
    followTimer_->start();
    followTick();
}

void TForm1::followTick() {
    if (!following_ || runInProgress_) {
        return;
    }
    const std::string followed = reader_.followedFile();
    if (followed.empty()) {
        return;  // nothing read yet: following starts with the next file read
    }
    std::string problem;
    try {
        const bool windowAtEnd = WindowShowsTheEnd(state_);
        LoadResult result;
        const FollowOutcome outcome = reader_.readAppended(nullptr, result);
        if (outcome == FollowOutcome::Appended) {
            ShowFollowedRows(state_, regional_, windowAtEnd);
            result.rethrowError();
        } else if (outcome == FollowOutcome::ReadAgain) {
            SingleFileHooks hooks(followed);
            LoadAndShow(state_, reader_, {fromQ(ui_->Edit2->text()), "100000", LoadMode::Read},
                        hooks, regional_);
        } else {
            // The recorder's next file, found as the file advance of a run finds it.
            FolderBrowser next = browser_;
            FolderScanCache walk;
            if (!OpenFileFromDesktop(next, followed) && next.AdvanceToNextFile(walk)) {
                const std::optional<std::string> path = next.SelectedFilePath();
                if (path && *path != followed && std::filesystem::is_regular_file(*path)) {
                    SingleFileHooks hooks(*path);
                    LoadAndShow(state_, reader_,
                                {fromQ(ui_->Edit2->text()), "100000", LoadMode::Add}, hooks,
                                regional_);
                    browser_ = next;
                    mirrorBrowser();
                }
            }
        }
        if (reader_.followedFile() != followed && !reader_.followedFile().empty()) {
            followWatcher_->removePaths(followWatcher_->files());
            followWatcher_->addPath(toQ(ToFileSystemPath(reader_.followedFile())));
        } else if (followWatcher_->files().isEmpty()) {
            followWatcher_->addPath(toQ(ToFileSystemPath(followed)));  // re-created files
        }
    } catch (const std::exception& error) {
        problem = error.what();
    }
    mirrorViewTexts();
    replotChart();
    if (!problem.empty()) {
        // Shown once, where it covers nothing; following stops until it is switched on again.
        followBox_->setChecked(false);
        const QString text = QStringLiteral("follow stopped: ") + toQ(problem);
        ui_->Label6->setText(
            ui_->Label6->fontMetrics().elidedText(text, Qt::ElideRight, ui_->Label6->width()));
        ui_->Label6->setToolTip(text);
        std::fprintf(stderr, "follow stopped: %s\n", problem.c_str());
    }
}

void TForm1::Chart1CursorPress(QMouseEvent* event) {
    constexpr double kTolerancePixels = 4.0;
    RunHandler(this, [&] {
        const CursorName name = event->button() == Qt::RightButton ? CursorName::B : CursorName::A;
        if (PressCursor(state_.cursors, state_.data, ui_->Chart1->plotPixels().time,
                        event->position().x(), name, kTolerancePixels)) {
            replotChart();
        }
    });
}

void TForm1::FormEscapePress(QObject* target) {
    if (runInProgress_ || !target->isWidgetType() ||
        static_cast<QWidget*>(target)->window() != this) {
        return;
    }
    if (RemoveCursors(state_.cursors)) {
        replotChart();
    }
}

void TForm1::showCursors() {
    const CursorReadout readout = state_.cursors.any()
                                      ? ReadCursors(state_.data, state_.cursors, regional_)
                                      : CursorReadout{};
    ui_->Chart1->showCursors(state_.cursors, readout);
}

}  // namespace trend
