/*
 * Drives the main window, TForm1, through its widgets, keys, mouse and drops, against a temporary
 * data root that Workplace fills with fixture copies. The helpers open browser levels by emitting
 * each list's double-click signal and read a file through the "ReadFile" button, so each test
 * starts from a known selection. init replaces the error box, so every reported message lands in
 * errors_, and most tests require that list to be empty at their end. Saving is answered through
 * the form's confirmSave hook. Following is mostly advanced by calling followTick directly.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "ChartViewRules.h"
#include "CursorReadoutBox.h"
#include "DropOnWindow.h"
#include "ErrorBox.h"
#include "MainUnit1.h"
#include "PointInspection.h"
#include "TRadioGroup.h"
#include "TUpDown.h"
#include "TrendChart.h"
#include "TrendFileFixtures.h"
#include "ui_MainUnit1.h"

using namespace trend;
namespace fs = std::filesystem;

namespace {

// A program folder and a data root of their own: device PLUG-1 in the plug-in layout with two
// day folders, device DIAG-2 in the DIAGDATA layout.
struct Workplace {
    // The temporary folder holds both the program folder and the data root; both go with the
    // Workplace.
    trendtest::TempFolder folder;
    QString programFile;
    std::string root;

    // The copies give PLUG-1 three day folders (two files on 03-15 and one each on 03-16 and
    // 03-17), and DIAG-2 one file under DIAGDATA/2021/03. The 03-17 file holds a value that is not
    // a number, for the error tests.
    Workplace() {
        programFile = QString::fromStdString(folder.path() + "/program/TrendViewer");
        fs::create_directories(folder.path() + "/program");
        root = folder.path() + "/root";
        const std::string fixtures = trendtest::fixtureFolder();
        copy("three_columns.csv", "PLUG-1/2021-03-15/PLUG-1_Trend_a.csv");
        copy("earlier_day.csv", "PLUG-1/2021-03-15/PLUG-1_Trend_b.csv");
        copy("three_columns.csv", "PLUG-1/2021-03-16/PLUG-1_Trend_c.csv");
        copy("value_not_a_number.csv", "PLUG-1/2021-03-17/PLUG-1_Trend_d.csv");
        copy("two_columns.csv", "DIAG-2/DIAGDATA/2021/03/DIAG-2_Trend_1.csv");
    }
    // Tests also call this after construction to add files. overwrite_existing lets a test copy
    // over a file it has already placed, as the follow-status test does when it puts back a
    // removed file.
    void copy(const std::string& fixture, const std::string& to) const {
        const fs::path target = fs::path(root) / to;
        fs::create_directories(target.parent_path());
        fs::copy_file(fs::path(trendtest::fixtureFolder()) / fixture, target,
                      fs::copy_options::overwrite_existing);
    }
};

// Exact, case-sensitive match. Returns null when no item has that text, which doubleClick then
// reports by name.
QListWidgetItem* itemNamed(QListWidget* list, const QString& name) {
    const auto found = list->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void doubleClick(QListWidget* list, const QString& name) {
    QListWidgetItem* item = itemNamed(list, name);
    // A failing QVERIFY here returns from this helper only: the caller goes on, but the test is
    // still marked as failed.
    QVERIFY2(item != nullptr, qPrintable(name));
    list->setCurrentItem(item);
    // The signal is emitted directly instead of through mouse events, so the list need not be
    // shown or laid out. The current item is set first, as a real double click would.
    emit list->itemDoubleClicked(item);
}

// Shows the window at its design size, as the viewer opens it.
bool shownAtDesignSize(TForm1& form) {
    // The same 873 x 701 as in the chart test; a later test checks that it equals the form's
    // minimum size.
    form.resize(873, 701);
    form.show();
    return QTest::qWaitForWindowExposed(&form);
}

// Opens PLUG-1 and its first day folder through the widgets.
void openPluginDay(TForm1& form, const Workplace& place) {
    Ui::TForm1& f = form.form();
    // Setting the edit text lists the root's devices straight away, as the browser test checks
    // through Label1 and ListBox1.
    f.ComboBox1->setEditText(QString::fromStdString(place.root));
    doubleClick(f.ListBox1, QStringLiteral("PLUG-1"));
    // After PLUG-1, ListBox2 lists its day folders. Opening 2021-03-15 makes ListBox2 list that
    // day's two files.
    doubleClick(f.ListBox2, QStringLiteral("2021-03-15"));
}

// Opens PLUG-1's first day folder and reads its first file with "ReadFile".
void readFirstFile(TForm1& form, const Workplace& place) {
    openPluginDay(form, place);
    // Row 0 is PLUG-1_Trend_a.csv, the three-row file. The tests expect the read to move the
    // selection on to row 1.
    form.form().ListBox2->setCurrentRow(0);
    QTest::mouseClick(form.form().Button1, Qt::LeftButton);
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        errors_.clear();
        SetErrorBox([this](QWidget*, const QString& text) { errors_ << text; });
    }

    void startUpStateIsTheFormsAndTheProgramsOwn() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        // Constructing the form alone creates the RaDuvav and SETUP folders beside the program
        // file.
        QVERIFY(fs::is_directory(place.folder.path() + "/program/RaDuvav"));
        QVERIFY(fs::is_directory(place.folder.path() + "/program/SETUP"));
        QCOMPARE(form.windowTitle(), QStringLiteral("TrendViewer"));
        QVERIFY(f.Label11->text().startsWith(QStringLiteral("Build ")));
        QCOMPARE(f.Label12->text(), QStringLiteral("Beta Test 1.2"));
        QVERIFY(!f.Button7->isEnabled());
        QVERIFY(f.Button4->isHidden());
        QCOMPARE(f.Edit4->text(), QStringLiteral("100.0"));
        QCOMPARE(f.Edit5->text(), QStringLiteral("0.0"));
        QCOMPARE(f.Edit6->text(), QStringLiteral("100.0"));
        QCOMPARE(f.Edit7->text(), QStringLiteral("0.0"));
        QCOMPARE(f.Edit2->text(), QStringLiteral("0"));
        QCOMPARE(f.Edit3->text(), QStringLiteral("100000"));
        QVERIFY(f.CheckBox1->isChecked());
        QVERIFY(f.Chart1->Label4()->text().isEmpty());
        QVERIFY(f.Label13->text().isEmpty());
        // The left axis starts at -5 .. 105, width 110, which the chart test's wheel arithmetic
        // relies on.
        QCOMPARE(form.state().leftAxis.Minimum, -5.0);
        QCOMPARE(form.state().leftAxis.Maximum, 105.0);
        // Before any read, the data set already holds one series.
        QCOMPARE(form.state().data.SeriesCount(), size_t{1});
        QCOMPARE(f.RadioGroup1->items().size(), 18);
        QCOMPARE(f.RadioGroup1->itemCaption(17), QStringLiteral("Auto"));
        QCOMPARE(
            f.RadioGroup2->items(),
            (QStringList{QStringLiteral("-0.5-105"), QStringLiteral("50"), QStringLiteral("10"),
                         QStringLiteral("5.0"), QStringLiteral("1.0"), QStringLiteral("Auto")}));
        QCOMPARE(f.Button2->property("tag").toInt(), 0);
        QCOMPARE(f.Button8->property("tag").toInt(), 1);
        QCOMPARE(f.RadioGroup3->property("tag").toInt(), 1);
        QCOMPARE(f.Button7->property("tag").toInt(), 1);
        QCOMPARE(f.RadioButton5->property("tag").toInt(), 1200);
        QStringList history;
        for (int i = 0; i < f.ComboBox1->count(); ++i) {
            history << f.ComboBox1->itemText(i);
        }
        QVERIFY(history.contains(QStringLiteral("C:\\PLUGIN")));
        QVERIFY(history.contains(QStringLiteral("RaDuvav")));
        // The summary folder is the program folder's RaDuvav, the folder the save test writes
        // into.
        QCOMPARE(form.browser().summaryFolder, place.folder.path() + "/program/RaDuvav");
        QVERIFY(errors_.isEmpty());
    }

    void browserDoubleClicksWalkDownToTheFiles() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        f.ComboBox1->setEditText(QString::fromStdString(place.root));
        // The root shows in Label1 as soon as the edit text changes, and ListBox1 lists its two
        // device folders.
        QCOMPARE(f.Label1->text(), QString::fromStdString(place.root));
        QCOMPARE(f.ListBox1->count(), 2);
        doubleClick(f.ListBox1, QStringLiteral("DIAG-2"));
        // Opening DIAG-2 clears CheckBox1 and lists its year folder; opening PLUG-1 ticks the box
        // again.
        QVERIFY(!f.CheckBox1->isChecked());
        QCOMPARE(f.ListBox2->item(0)->text(), QStringLiteral("2021"));
        doubleClick(f.ListBox1, QStringLiteral("PLUG-1"));
        QVERIFY(f.CheckBox1->isChecked());
        doubleClick(f.ListBox2, QStringLiteral("2021-03-15"));
        // ListBox2 now holds the day's two files, and ListBox3 two entries. The desktop test shows
        // that entry 1 is the day folder's path.
        QCOMPARE(f.ListBox2->count(), 2);
        QCOMPARE(f.ListBox3->count(), 2);
        QCOMPARE(f.Label10->text(), QStringLiteral("2021-03-15"));
    }

    void readFileThenAddFileThroughTheButtons() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        readFirstFile(form, place);
        // Label4 shows 3, the file's row count. Label9 shows the last row's time, with a leading
        // space.
        QCOMPARE(f.Chart1->Label4()->text(), QStringLiteral("3"));
        QCOMPARE(f.Label9->text(), QStringLiteral(" 2021/03/15 08:17:00.000"));
        QCOMPARE(f.Label13->text(), QStringLiteral("60"));
        // The grid has six rows. Row 1, column 0 shows PV of the last row, padded, and Edit4 takes
        // the same value without padding.
        QCOMPARE(f.StringGrid1->rowCount(), 6);
        QCOMPARE(f.StringGrid1->item(1, 0)->text(), QStringLiteral("  12.9"));
        QCOMPARE(f.Edit4->text(), QStringLiteral("12.9"));
        QVERIFY(f.Button7->isEnabled());
        // Reading moved the file selection from row 0 to row 1, ready for the next read.
        QCOMPARE(f.ListBox2->currentRow(), 1);

        // Button7 adds the two-row earlier-day file to the three rows, five in all. The title's
        // range then runs from the earlier file's first time to the later file's last.
        QTest::mouseClick(f.Button7, Qt::LeftButton);  // adds the earlier day
        QCOMPARE(f.Chart1->Label4()->text(), QStringLiteral("5"));
        QCOMPARE(form.state().chartTitle[0],
                 std::string("TAG-101 2021/03/14 08:15:00 - 2021/03/15 08:17:00"));
        QVERIFY(errors_.isEmpty());
    }

    void hScalePresetsSetTheWindowAndTheLabelPattern() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        readFirstFile(form, place);
        QRadioButton* tenMinutes =
            f.RadioGroup1->findChild<QRadioButton*>(QStringLiteral("RadioGroup1_item0"));
        QVERIFY(tenMinutes != nullptr);
        QTest::mouseClick(tenMinutes, Qt::LeftButton);
        QCOMPARE(form.state().hScaleIndex, 0);
        // Preset 0 is ten minutes: 600 s / 86400 s per day, about 0.00694 days of window.
        QVERIFY(std::abs(form.state().timeAxis.width() - 600.0 / 86400) < 1e-9);
        f.Chart1->repaintNow();
        // A ten-minute window labels with the time alone; two days (item 11) also need the month
        // and day.
        QCOMPARE(BottomAxisLabelPattern(form.state().timeAxis), std::string("hh:nn:ss"));
        QVERIFY(!f.Chart1->Label2()->text().isEmpty());
        QRadioButton* twoDays =
            f.RadioGroup1->findChild<QRadioButton*>(QStringLiteral("RadioGroup1_item11"));
        QTest::mouseClick(twoDays, Qt::LeftButton);
        QCOMPARE(BottomAxisLabelPattern(form.state().timeAxis), std::string("mm/dd hh:nn"));
    }

    void scrollBarMovesTheWindowWithoutNarrowingIt() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        readFirstFile(form, place);
        // A one-minute window, so the scroll bar has room to move along the three minutes of data.
        form.state().timeAxis.SetMinMax(form.state().data.MinXValue(),
                                        form.state().data.MinXValue() + 1.0 / 1440);
        f.Chart1->repaintNow();
        const double width = form.state().timeAxis.width();
        QScrollBar* bar = f.Chart1->ScrollBar1();
        // Twenty single steps alternate between add and sub. Each step may round the window to the
        // bar's steps, so over all of them the width may drift by at most one step, FDaysPerStep.
        for (int i = 0; i < 20; ++i) {
            bar->triggerAction(i % 2 == 0 ? QAbstractSlider::SliderSingleStepAdd
                                          : QAbstractSlider::SliderSingleStepSub);
            f.Chart1->repaintNow();
        }
        QVERIFY(std::abs(form.state().timeAxis.width() - width) <= form.state().FDaysPerStep);
    }

    void rubberBandZoomNarrowsTheAxesAndClearsTwoPresets() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        readFirstFile(form, place);
        QVERIFY(shownAtDesignSize(form));
        f.Chart1->repaintNow();
        // The presets are set in the state and pushed to the widgets with mirrorView, to see which
        // of them the zoom clears.
        form.state().hScaleIndex = 3;
        form.state().leftVScaleIndex = 1;
        form.state().rightVScaleIndex = 2;
        form.mirrorView();
        const double width = form.state().timeAxis.width();
        QWidget* plot = f.Chart1->plot();
        const QRect area = f.Chart1->plot()->axisRect()->rect();
        // The band runs from a quarter up-left of the centre to an eighth down-right of it, 3/8 of
        // the plot's width and height. It moves through a midpoint before the release.
        const QPoint from = area.center() - QPoint(area.width() / 4, area.height() / 4);
        const QPoint to = area.center() + QPoint(area.width() / 8, area.height() / 8);
        QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(plot, (from + to) / 2);
        QTest::mouseMove(plot, to);
        QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, to);
        QVERIFY(form.state().timeAxis.width() < width);
        QVERIFY(!form.state().timeAxis.Automatic);
        // The zoom clears the time and left presets but keeps right preset 2, so the band zooms
        // only the time and left axes.
        QCOMPARE(f.RadioGroup1->ItemIndex(), -1);
        QCOMPARE(f.RadioGroup2->ItemIndex(), -1);
        QCOMPARE(f.RadioGroup3->ItemIndex(), 2);
    }

    void rightButtonPansWithTheHandCursor() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        QWidget* plot = f.Chart1->plot();
        // The form is neither shown nor loaded. The cursor is the hand while the right button is
        // down and the arrow after, and the left button never gives the hand.
        QTest::mousePress(plot, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        QCOMPARE(plot->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseRelease(plot, Qt::RightButton, Qt::NoModifier, QPoint(120, 100));
        QCOMPARE(plot->cursor().shape(), Qt::ArrowCursor);
        QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QCOMPARE(plot->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    }

    void decimationPresetsAndArrowsKeepTheEntryInStep() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        // RadioButton5's tag is 1200 (see the start-up test), and that value becomes the entry's
        // text.
        QTest::mouseClick(f.RadioButton5, Qt::LeftButton);
        QCOMPARE(f.Edit2->text(), QStringLiteral("1200"));
        QToolButton* up = f.UpDown1->findChild<QToolButton*>(QStringLiteral("up"));
        // The up arrow takes 1200 to 2400, which matches no preset, so RadioButton5 is cleared.
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(f.Edit2->text(), QStringLiteral("2400"));
        QVERIFY(!f.RadioButton5->isChecked());
        f.Edit2->clear();
        // Typing 60 checks the preset of that value, and the decimation's increment follows the
        // text.
        QTest::keyClicks(f.Edit2, QStringLiteral("60"));
        QVERIFY(f.RadioButton3->isChecked());
        QCOMPARE(form.decimation().Increment(), 60);
    }

    void errorBoxShowsTheFailingLineAndKeepsWhatWasLoaded() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        readFirstFile(form, place);
        // ListBox3 item 1 is the current day folder; double-clicking it goes back to the list of
        // day folders.
        doubleClick(f.ListBox3, f.ListBox3->item(1)->text());  // back to the day folders
        doubleClick(f.ListBox2, QStringLiteral("2021-03-17"));
        f.ListBox2->setCurrentRow(0);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains(QStringLiteral("PLUG-1_Trend_d.csv line 7")),
                 qPrintable(errors_[0]));
        // The two rows read before the failing line stay in the data. Label9 still shows the
        // earlier read's time, and no run is left in progress.
        QCOMPARE(form.state().data.Series(0).Count(), size_t{2});
        QCOMPARE(f.Label9->text(), QStringLiteral(" 2021/03/15 08:17:00.000"));
        QVERIFY(!form.runInProgress());
    }

    void consecutiveRunReadsOnAndStopsOnEscape() {
        Workplace place;
        {
            TForm1 form(place.programFile);
            Ui::TForm1& f = form.form();
            openPluginDay(form, place);
            f.ListBox2->setCurrentRow(0);
            // With CheckBox3 ticked, the read goes on from file to file. Edit2, the decimation
            // entry, is set to 0, as at start-up.
            f.CheckBox3->setChecked(true);
            f.Edit2->setText(QStringLiteral("0"));
            QTest::mouseClick(f.Button1, Qt::LeftButton);
            // a, b and c are read; d fails on its line 7.
            QCOMPARE(errors_.size(), 1);
            QCOMPARE(form.state().data.Series(0).Count(), size_t{3 + 2 + 3 + 2});
        }
        errors_.clear();
        {
            TForm1 form(place.programFile);
            Ui::TForm1& f = form.form();
            openPluginDay(form, place);
            f.ListBox2->setCurrentRow(0);
            f.CheckBox3->setChecked(true);
            // The Escape is posted before the click, so it reaches the list only once the run lets
            // events through. The test expects only a's three rows, no error, and the selection
            // moved on to row 1.
            QCoreApplication::postEvent(
                f.ListBox2, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            QTest::mouseClick(f.Button1, Qt::LeftButton);
            QVERIFY(errors_.isEmpty());
            QCOMPARE(form.state().data.Series(0).Count(), size_t{3});
            QCOMPARE(f.ListBox2->currentRow(), 1);
        }
    }

    void closingWritesTheSettingsAndTheHistory() {
        Workplace place;
        {
            TForm1 form(place.programFile);
            form.form().ComboBox1->setEditText(QString::fromStdString(place.root));
            // close() is called so the form's closing path runs before the block ends; only after
            // the form is gone are the files checked.
            form.close();
        }
        const std::string setup = place.folder.path() + "/program/SETUP/";
        // The settings file is read as bytes and searched for the last root; on failure the
        // message shows the whole file.
        std::ifstream ini(setup + "TrendViewer.ini", std::ios::binary);
        std::stringstream text;
        text << ini.rdbuf();
        QVERIFY2(text.str().find("LASTPOSITION=" + place.root) != std::string::npos,
                 text.str().c_str());
        QVERIFY(fs::exists(setup + "TrendViewer.csv"));
        // A new form on the same program path restores the root and lists its two devices.
        TForm1 again(place.programFile);
        QCOMPARE(again.form().Label1->text(), QString::fromStdString(place.root));
        QCOMPARE(again.form().ListBox1->count(), 2);
    }

    // The same file, given on the command line and dropped on the window: the browser opens
    // its folder and it is read as "ReadFile" reads it, the file advance included.
    void aFileFromTheDesktopIsReadAsReadFileReadsIt() {
        Workplace place;
        const QString file =
            QString::fromStdString(place.root + "/PLUG-1/2021-03-15/PLUG-1_Trend_a.csv");
        // Both ways of delivering the file must give the same result, each with a fresh form.
        for (const bool dropped : {false, true}) {
            TForm1 form(place.programFile);
            Ui::TForm1& f = form.form();
            if (dropped) {
                QVERIFY(trendtest::dropOnWindow(form, {QUrl::fromLocalFile(file)}));
                // QTRY polls the event loop up to its default timeout, in case the drop only
                // starts the read.
                QTRY_COMPARE(f.Chart1->Label4()->text(), QStringLiteral("3"));
            } else {
                form.openFileFromDesktop(file.toStdString());
            }
            QCOMPARE(f.Chart1->Label4()->text(), QStringLiteral("3"));
            QCOMPARE(f.Label9->text(), QStringLiteral(" 2021/03/15 08:17:00.000"));
            // ListBox3 holds two entries, the second being the file's day folder, as after
            // browsing there.
            QCOMPARE(f.ListBox3->count(), 2);
            QCOMPARE(f.ListBox3->item(1)->text(),
                     QString::fromStdString(place.root + "/PLUG-1/2021-03-15"));
            QCOMPARE(f.Label10->text(), QStringLiteral("2021-03-15"));
            QVERIFY(f.CheckBox1->isChecked());
            QCOMPARE(f.ListBox2->currentRow(), 1);  // the file advance selected the next file
            QVERIFY(f.Button7->isEnabled());
            QVERIFY(errors_.isEmpty());
        }
    }

    void aFileTheBrowserCannotListIsReportedAndNothingIsRead() {
        Workplace place;
        TForm1 form(place.programFile);
        // No such file exists under PLUG-1.
        const QString missing = QString::fromStdString(place.root + "/PLUG-1/gone_Trend.csv");
        form.openFileFromDesktop(missing.toStdString());
        QCOMPARE(errors_.size(), 1);
        // One error, starting with the path, and the row-count label stays empty.
        QVERIFY(errors_[0].startsWith(missing));
        QVERIFY(form.form().Chart1->Label4()->text().isEmpty());

        // Plain text with no urls: the window refuses the drag at its enter event, so no drop
        // follows.
        QMimeData text;  // a drag of no file is refused
        text.setText(QStringLiteral("PLUG-1_Trend_a.csv"));
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &text, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &enter);
        QVERIFY(!enter.isAccepted());
    }

    void valueAxisControlsThroughTheWidgets() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        QVERIFY(shownAtDesignSize(form));
        readFirstFile(form, place);  // PV 12.5 12.7 12.9, SV 50 N 51, MV 33.1 33.4 33.6
        QTest::mouseClick(
            f.RadioGroup2->findChild<QRadioButton*>(QStringLiteral("RadioGroup2_item1")),
            Qt::LeftButton);  // "50"
        QCOMPARE(form.state().leftVScaleIndex, 1);
        // Centering puts 31.25, the middle of 12.5 .. 50, in the middle of the 50-wide preset:
        // 31.25 ± 25 gives 6.25 .. 56.25.
        QTest::mouseClick(f.Button2, Qt::LeftButton);  // Centering: 12.5 .. 50 on view
        QCOMPARE(form.state().leftAxis.Minimum, 6.25);
        QCOMPARE(form.state().leftAxis.Maximum, 56.25);
        QCOMPARE(form.state().leftAxis.valueFormat, std::string("0.00"));

        f.Edit4->clear();
        QTest::keyClicks(f.Edit4, QStringLiteral("1a2,0x"));  // the filter keeps "120"
        QCOMPARE(f.Edit4->text(), QStringLiteral("120"));
        f.Edit5->clear();
        // A lone "-" does not parse as a number. Button9 then gives exactly that one message and
        // leaves preset 1 in place.
        QTest::keyClicks(f.Edit5, QStringLiteral("-"));
        QTest::mouseClick(f.Button9, Qt::LeftButton);
        QCOMPARE(errors_, QStringList{QStringLiteral("'-' は浮動小数点数ではありません")});
        QCOMPARE(form.state().leftVScaleIndex, 1);
        // Adding "5" makes "-5", so Button9 applies -5 .. 120 and clears the left preset.
        QTest::keyClicks(f.Edit5, QStringLiteral("5"));
        QTest::mouseClick(f.Button9, Qt::LeftButton);
        QCOMPARE(form.state().leftAxis.Minimum, -5.0);
        QCOMPARE(form.state().leftAxis.Maximum, 120.0);
        QCOMPARE(f.RadioGroup2->ItemIndex(), -1);

        f.Edit4->setText(QStringLiteral("5"));  // what the user typed survives a new load
        // textEdited is emitted by hand because setText does not emit it. The form keeps the
        // edited text in its state.
        emit f.Edit4->textEdited(f.Edit4->text());
        QCOMPARE(form.state().leftTopText, std::string("5"));
    }

    void pressOnASeriesShowsThePointAndTheMenuMovesIt() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        QVERIFY(shownAtDesignSize(form));
        readFirstFile(form, place);
        f.Chart1->repaintNow();
        const PlotPixels pixels = f.Chart1->plotPixels();
        const TrendDataSet& data = form.state().data;
        // The pixel of PV's row 1 (08:16, value 12.7), taken through the chart's own mapping.
        const QPoint pv(qRound(pixels.time.toPixel(data.XValue(1))),
                        qRound(pixels.left.toPixel(data.Series(0).YValue(1))));
        QTest::mousePress(f.Chart1->plot(), Qt::LeftButton, Qt::NoModifier, pv);
        QTest::mouseRelease(f.Chart1->plot(), Qt::LeftButton, Qt::NoModifier, pv);
        QCOMPARE(f.Label9->text(), QStringLiteral(" 2021/03/15 08:16:00.000"));
        // The time must fit Label9's width without being cut.
        QVERIFY(f.Label9->fontMetrics().horizontalAdvance(f.Label9->text()) <= f.Label9->width());
        QCOMPARE(f.StringGrid1->item(1, 0)->text(), QStringLiteral("  12.7"));
        // Grid row 5 is MV of the pressed row.
        QCOMPARE(f.StringGrid1->item(5, 0)->text(), QStringLiteral("  33.4"));
        QCOMPARE(f.Chart1->plot()->toolTip(), QStringLiteral("12.7 2021/03/15 08:16:00.000"));

        QTest::mousePress(f.Chart1->plot(), Qt::RightButton, Qt::NoModifier, pv);
        // The menu is found by its object name among the form's children, and the right press must
        // not move the shown point.
        auto* menu = form.findChild<QMenu*>(QStringLiteral("PopupMenu2"));
        QVERIFY(menu != nullptr && menu->isVisible());
        QCOMPARE(f.Label9->text(), QStringLiteral(" 2021/03/15 08:16:00.000"));
        // RightAxis1 moves the pressed series to the right axis, and its title gains "[R]".
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QStringLiteral("RightAxis1")) {
                action->trigger();
            }
        }
        menu->hide();
        QCOMPARE(data.Series(0).Title, std::string("[R]PV"));
        QVERIFY(data.Series(0).VertAxis == VertAxisSide::Right);

        // Ticking and then clearing CheckBox3 removes the tool tip left by the press.
        QTest::mouseClick(f.CheckBox3, Qt::LeftButton);  // ticked
        QTest::mouseClick(f.CheckBox3, Qt::LeftButton);  // cleared: the hint goes
        QVERIFY(f.Chart1->plot()->toolTip().isEmpty());
        QVERIFY(errors_.isEmpty());
    }

    void shiftClicksPlaceCursorsWhoseBoxReadsDragsAndCopies() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        QVERIFY(shownAtDesignSize(form));
        readFirstFile(form, place);
        f.Chart1->repaintNow();
        TrendPlot* plot = f.Chart1->plot();
        const TrendDataSet& data = form.state().data;
        const PlotPixels pixels = f.Chart1->plotPixels();
        const QRect area = plot->axisRect()->rect();
        // Off the lines, a little inside the first and the last point's times.
        const QPoint nearFirst(qRound(pixels.time.toPixel(data.XValue(0))) + 20,
                               area.bottom() - 10);
        const QPoint nearLast(qRound(pixels.time.toPixel(data.XValue(2))) - 20, area.top() + 10);
        const AxisModel timeAxis = form.state().timeAxis;
        QTest::mouseClick(plot, Qt::LeftButton, Qt::ShiftModifier, nearFirst);
        QTest::mouseClick(plot, Qt::RightButton, Qt::ShiftModifier, nearLast);
        f.Chart1->repaintNow();
        QCOMPARE(form.state().cursors.a, std::optional<TDateTime>(data.XValue(0)));
        QCOMPARE(form.state().cursors.b, std::optional<TDateTime>(data.XValue(2)));
        // Shift clicks only place cursors: the window does not move, and the pointer stays the
        // arrow.
        QCOMPARE(form.state().timeAxis.Minimum, timeAxis.Minimum);  // neither a zoom nor a pan
        QCOMPARE(form.state().timeAxis.Maximum, timeAxis.Maximum);
        QCOMPARE(plot->cursor().shape(), Qt::ArrowCursor);

        auto* box = f.Chart1->cursorBox();
        QVERIFY(box->isVisible());
        // B - A for PV is 12.9 - 12.5 = 0.4. MV's mean, (33.1 + 33.4 + 33.6) / 3, prints as
        // 33.3666666666667, 15 significant digits. SV's 50.5 is the mean of 50 and 51 only, since
        // SV's middle value is not a number.
        const QString readout = QStringLiteral(
            "\tA\tB\tB - A\tMin\tMax\tMean\r\n"
            "Time\t2021/03/15 08:15:00.000\t2021/03/15 08:17:00.000\t0 d 00:02:00.000\t\t\t\r\n"
            "PV\t12.5\t12.9\t0.4\t12.5\t12.9\t12.7\r\n"
            "SV\t50\t51\t1\t50\t51\t50.5\r\n"
            "MV\t33.1\t33.6\t0.5\t33.1\t33.6\t33.3666666666667\r\n");
        QCOMPARE(box->copyText(), readout);
        QVERIFY(box->tableText().contains(QStringLiteral("33.3666666666667")));
        // The box keeps clear of the legend and stays inside the plot widget; on failure the
        // message gives its position and sizes.
        QVERIFY(!box->geometry().intersects(plot->legend->outerRect()));
        QVERIFY2(plot->rect().contains(box->geometry()),
                 qPrintable(QStringLiteral("%1 %2 %3 %4 in %5 x %6")
                                .arg(box->x())
                                .arg(box->y())
                                .arg(box->width())
                                .arg(box->height())
                                .arg(plot->width())
                                .arg(plot->height())));

        // Dragged out of the way, it stays where it was put over the next draw.
        const QPoint before = box->pos();
        // Dragged by (-60, 80) from a point inside the box. The position must survive a repaint,
        // so a redraw does not put the box back.
        QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseMove(box, QPoint(5 - 60, 5 + 80));
        QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, QPoint(5 - 60, 5 + 80));
        QCOMPARE(box->pos(), before + QPoint(-60, 80));
        f.Chart1->repaintNow();
        QCOMPARE(box->pos(), before + QPoint(-60, 80));
        QCOMPARE(form.state().timeAxis.Minimum, timeAxis.Minimum);

        // Ctrl+C copies the readout only while the pointer is over the box.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // With the pointer over the plot but not the box, Ctrl+C leaves the clipboard as it was.
        QTest::mouseMove(plot, area.center() + QPoint(0, 40));
        QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QTest::mouseMove(box, box->rect().center());
        QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), readout);

        // Escape removes both; so does a Shift press on a cursor's line.
        QTest::keyClick(f.ListBox1, Qt::Key_Escape);
        f.Chart1->repaintNow();
        QVERIFY(!form.state().cursors.any());
        QVERIFY(!box->isVisible());
        QTest::mouseClick(plot, Qt::LeftButton, Qt::ShiftModifier, nearFirst);
        QTest::mouseClick(plot, Qt::RightButton, Qt::ShiftModifier, nearLast);
        QVERIFY(form.state().cursors.b.has_value());
        // Three pixels right of A's line; a Shift right click there removes both cursors.
        const int onA = qRound(pixels.time.toPixel(data.XValue(0))) + 3;
        QTest::mouseClick(plot, Qt::RightButton, Qt::ShiftModifier, QPoint(onA, area.center().y()));
        QVERIFY(!form.state().cursors.any());
        QVERIFY(errors_.isEmpty());
    }

    void copyDataAndCopyBitmapFillTheClipboard() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        QVERIFY(shownAtDesignSize(form));
        readFirstFile(form, place);
        // Button6 copies every row, tab-separated with CRLF line ends, under a header of the
        // column titles.
        QTest::mouseClick(f.Button6, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Date Time\tPV\tSV\tMV\r\n"
                                "2021/03/15 08:15:00\t12.5\t50\t33.1\r\n"
                                "2021/03/15 08:16:00\t12.7\t50\t33.4\r\n"
                                "2021/03/15 08:17:00\t12.9\t51\t33.6\r\n"));
        QTest::mouseClick(f.Button5, Qt::LeftButton);
        const QPixmap picture = QGuiApplication::clipboard()->pixmap();
        // The bitmap holds Chart1 and Panel7 side by side, plus 2 px each way. For example, a 600
        // x 400 chart and a 200-wide panel give 802 x 402.
        QCOMPARE(picture.size(),
                 QSize(f.Chart1->width() + f.Panel7->width() + 2, f.Chart1->height() + 2));
        QVERIFY(errors_.isEmpty());
    }

    void saveAsksFirstAndWritesTheSummaryFile() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        readFirstFile(form, place);
        QString asked;
        bool answer = false;
        // The confirmation returns answer, and the question's text is kept so the path can be
        // checked.
        form.confirmSave = [&](QWidget*, const QString& text) {
            asked = text;
            return answer;
        };
        const std::string year = place.folder.path() + "/program/RaDuvav/TAG-101/2021";
        // The summary file's name joins the tag, the first row's date and time, and the date,
        // inside the tag's year folder.
        const std::string file = year + "/TAG-101SumTrend_20210315_081500-20210315.csv";
        QTest::mouseClick(f.Button12, Qt::LeftButton);
        // Answering no still creates the year folder but writes no file.
        QCOMPARE(asked, QStringLiteral("Save to ") + QString::fromStdString(file));
        QVERIFY(fs::is_directory(year));
        QVERIFY(!fs::exists(file));
        answer = true;
        QTest::mouseClick(f.Button12, Qt::LeftButton);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // The file starts with its fixed header and ends with the last row in full: millisecond
        // time and values joined by commas, then CRLF.
        QVERIFY(bytes.starts_with("Vantorix\r\nTrend 1.1 "));
        QVERIFY(bytes.ends_with("2021/03/15 08:17:00.000,12.9,51,33.6\r\n"));
        QVERIFY(errors_.isEmpty());
    }

    void aSelectionTheUserMadeIsWhatTheNextCommandUses() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        QVERIFY(shownAtDesignSize(form));
        openPluginDay(form, place);
        // Focus alone selects nothing: "ReadFile" then has no file to read.
        f.ListBox2->setFocus();
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QCOMPARE(form.state().chartTitle, std::vector<std::string>{"TChart"});
        // A file picked, the focus through the root box, then "ReadFile": the picked file.
        QListWidgetItem* second = f.ListBox2->item(1);
        // A real click on the second file picks it. Moving the focus through the root box must
        // keep the pick, so "ReadFile" reads b, the earlier day's two rows.
        QTest::mouseClick(f.ListBox2->viewport(), Qt::LeftButton, Qt::NoModifier,
                          f.ListBox2->visualItemRect(second).center());
        f.ComboBox1->setFocus();
        f.Button1->setFocus();
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QCOMPARE(form.state().chartTitle[0],
                 std::string("TAG-101 2021/03/14 08:15:00 - 2021/03/14 08:16:00"));
        // "Generic PLUG-IN" changed by hand stays changed after the focus leaves the root box.
        QTest::mouseClick(f.CheckBox1, Qt::LeftButton);
        f.ComboBox1->setFocus();
        f.Button1->setFocus();
        QVERIFY(!f.CheckBox1->isChecked());
        QVERIFY(!form.browser().pluginLayout);
    }

    void deleteFromTheHistoryNeedsAnEntryTheUserPicked() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        const int entries = f.ComboBox1->count();
        QVERIFY(entries > 2);
        // Button11 with no entry picked since start-up deletes nothing.
        QTest::mouseClick(f.Button11, Qt::LeftButton);  // nothing picked since start-up
        QCOMPARE(f.ComboBox1->count(), entries);
        // activated is emitted as a user's pick would emit it.
        emit f.ComboBox1->activated(1);  // the user picks the second entry
        const QString picked = f.ComboBox1->itemText(1);
        QTest::mouseClick(f.Button11, Qt::LeftButton);
        QCOMPARE(f.ComboBox1->count(), entries - 1);
        QVERIFY(f.ComboBox1->findText(picked) < 0);
        // One delete uses up the pick, so a second press deletes nothing.
        QTest::mouseClick(f.Button11, Qt::LeftButton);  // the pick was used up
        QCOMPARE(f.ComboBox1->count(), entries - 1);
    }

    void onlyFocusOnAnotherControlLeavesTheRootBox() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        QVERIFY(shownAtDesignSize(form));
        f.ComboBox1->setFocus();
        f.ComboBox1->setEditText(QStringLiteral("/half/typ"));
        // Opening and closing the drop-down must not add the half-typed text to the history.
        f.ComboBox1->showPopup();  // the drop-down takes the focus: not an exit
        f.ComboBox1->hidePopup();
        QVERIFY(f.ComboBox1->findText(QStringLiteral("/half/typ")) < 0);
        // Moving the focus to another control of the window adds it.
        f.ListBox1->setFocus();  // another control of the window: the exit
        QVERIFY(f.ComboBox1->findText(QStringLiteral("/half/typ")) >= 0);
        // The minimum size equals the design size used throughout these tests.
        QCOMPARE(form.minimumSize(), QSize(873, 701));
    }

    void aStretchWithoutRowsIsNotBridgedByALine() {
        // Two runs of minute rows with two hours between them and no gap point, as two files
        // read one after the other leave them.
        TrendViewState state;
        // The state and the chart are built directly, without a form. Hiding the point markers
        // leaves only the line to detect.
        state.data.Series(0).Format.Pointer.Visible = false;
        // Minutes 0-5 and 125-130 leave a 120-minute hole between the runs. With rows 60 s apart,
        // the hole is far longer than one interval, so no line may cross it; lineAt(65) checks the
        // middle of the hole.
        for (int minute : {0, 1, 2, 3, 4, 5, 125, 126, 127, 128, 129, 130}) {
            const std::vector<double> value{50.0};
            // Times are 44000.0 days plus minute / 1440, with one value and one flag byte of 0 per
            // row.
            state.data.AddRow(44000.0 + minute / 1440.0, value, std::vector<uint8_t>{0});
        }
        state.sampleIntervalSeconds = 60;
        state.leftAxis.SetMinMax(0, 100);
        TrendChart chart;
        chart.resize(500, 300);
        chart.show();
        // The automatic axes are fitted before the state is shown. The left axis is set by hand to
        // 0 .. 100, so the value 50 sits at its middle.
        FitAutomaticAxes(state);
        chart.showState(state);
        chart.repaintNow();
        const QImage picture = chart.plot()->toPixmap().toImage();
        const PlotPixels pixels = chart.plotPixels();
        const int y = qRound(pixels.left.toPixel(50.0));
        auto lineAt = [&](double minute) {
            const int x = qRound(pixels.time.toPixel(44000.0 + minute / 1440.0));
            for (int dy = -2; dy <= 2; ++dy) {
                const QColor c = picture.pixelColor(x, y + dy);
                // Red well above green marks the series line. The search looks 2 px above and
                // below the value's row.
                if (c.red() - c.green() > 60) {
                    return true;  // the red line, not the background or the grey grid
                }
            }
            return false;
        };
        QVERIFY(lineAt(2.5));
        QVERIFY(lineAt(127.5));
        QVERIFY(!lineAt(65));
        // 7200 s is 120 minutes, the same as the hole, so the two runs are joined by a line across
        // minute 65. The earlier pixel mapping is reused, since the data and axes are unchanged.
        state.sampleIntervalSeconds = 7200;  // a recording every two hours: no hole
        chart.showState(state);
        chart.repaintNow();
        const QImage joined = chart.plot()->toPixmap().toImage();
        const int x = qRound(pixels.time.toPixel(44000.0 + 65 / 1440.0));
        bool line = false;
        for (int dy = -2; dy <= 2; ++dy) {
            const QColor c = joined.pixelColor(x, y + dy);
            line = line || c.red() - c.green() > 60;
        }
        QVERIFY(line);
    }

    void followShowsTheRowsTheRecorderAppends() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        QVERIFY(shownAtDesignSize(form));  // the status line at its width
        // The device's last file, three rows from 08:15 to 08:17: no file comes after it yet.
        place.copy("three_columns.csv", "PLUG-1/2021-03-18/PLUG-1_Trend_z.csv");
        const std::string file = place.root + "/PLUG-1/2021-03-18/PLUG-1_Trend_z.csv";
        form.openFileFromDesktop(file);
        QCOMPARE(f.Chart1->Label4()->text(), QStringLiteral("3"));
        auto* follow = form.findChild<QCheckBox*>(QStringLiteral("FollowBox"));
        QVERIFY(follow != nullptr);
        // Clicking the follow box turns following on for the file just read.
        QTest::mouseClick(follow, Qt::LeftButton);
        QVERIFY(form.following());
        // One full line and one without its line end. Only the full line is read, and the title's
        // end moves to 08:18.
        std::ofstream(file, std::ios::binary | std::ios::app)
            << "2021/03/15 08:18:00,13.1,52,33.8\r\n2021/03/15 08:19:00,13.3,N,3";
        form.followTick();
        QCOMPARE(f.Chart1->Label4()->text(), QStringLiteral("4"));  // the half line waits
        QCOMPARE(f.Label9->text(), QStringLiteral(" 2021/03/15 08:18:00.000"));
        QCOMPARE(form.state().chartTitle[0],
                 std::string("TAG-101 2021/03/15 08:15:00 - 2021/03/15 08:18:00"));
        // Completing the half line with "4.0" makes its MV "34.0", shown as 34 in grid row 5, and
        // the count becomes 5.
        std::ofstream(file, std::ios::binary | std::ios::app) << "4.0\r\n";
        form.followTick();
        QCOMPARE(f.Chart1->Label4()->text(), QStringLiteral("5"));
        QCOMPARE(f.StringGrid1->item(5, 0)->text(), QStringLiteral("  34"));
        // The recorder starts the next day's file: following moves on to it.
        place.copy("three_columns.csv", "PLUG-1/2021-03-19/PLUG-1_Trend_zz.csv");
        // A new day's file of three rows: following moves on to it, and the count goes from 5 to
        // 8.
        form.followTick();
        QCOMPARE(f.Chart1->Label4()->text(), QStringLiteral("8"));
        // A line that cannot be read is told once, in the status line, and following stops.
        std::ofstream(place.root + "/PLUG-1/2021-03-19/PLUG-1_Trend_zz.csv",
                      std::ios::binary | std::ios::app)
            << "2021/03/16 08:20:00,x,1,2\r\n";
        // The bad line stops following and unticks the box. The message goes to the status line
        // and its tool tip, not to the error box.
        form.followTick();
        QVERIFY(!form.following());
        QVERIFY(!follow->isChecked());
        // The reason first, cut where the font is wide, then the end of the file's name.
        QVERIFY2(f.Label6->text().startsWith(QStringLiteral("'x' is not a")),
                 qPrintable(f.Label6->text()));
        QVERIFY2(f.Label6->text().endsWith(QStringLiteral("zz.csv")), qPrintable(f.Label6->text()));
        QVERIFY(f.Label6->toolTip().startsWith(QStringLiteral(
            "Following stopped: line 8: 'x' is not a number in '2021/03/16 08:20:00,x,1,2'\n")));
        QVERIFY(
            f.Label6->toolTip().endsWith(QStringLiteral("/PLUG-1/2021-03-19/PLUG-1_Trend_zz.csv")));
        QVERIFY(errors_.isEmpty());
        // What was read stays: the rows, and the gap point that the day's hole put before the
        // bad row, as reading the file once gives.
        QCOMPARE(f.Chart1->Label4()->text(), QStringLiteral("9"));
    }

    // The status line of following: the reason first, then the file, cut in the middle to fit;
    // the whole in the tool tip; back to the line about Escape when following goes on.
    void followStatusGivesTheReasonFirstThenTheFile() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        QVERIFY(shownAtDesignSize(form));
        // Label6's text before following starts, kept to compare against once following runs
        // normally.
        const QString escape = f.Label6->text();
        auto* follow = form.findChild<QCheckBox*>(QStringLiteral("FollowBox"));
        const auto fits = [&] {
            return f.Label6->fontMetrics().horizontalAdvance(f.Label6->text()) <= f.Label6->width();
        };
        // F5 ticks the follow box with no file read. The status says there is nothing to follow
        // yet, and that shorter text fits.
        QTest::keyClick(&form, Qt::Key_F5);
        QVERIFY(follow->isChecked());
        QVERIFY2(f.Label6->text().startsWith(QStringLiteral("nothing to follow")),
                 qPrintable(f.Label6->text()));
        QVERIFY(fits());
        QCOMPARE(f.Label6->toolTip(),
                 QStringLiteral("nothing to follow yet: the file read next is followed"));

        // A long folder name, so the status line has to cut the path.
        const std::string folder = "PLUG-1/2021-03-18 recorded by the plant's second recorder";
        place.copy("three_columns.csv", folder + "/PLUG-1_Trend_z.csv");
        const std::string file = place.root + "/" + folder + "/PLUG-1_Trend_z.csv";
        form.openFileFromDesktop(file);
        // One tick after the read turns the status back to the Escape text.
        form.followTick();
        QCOMPARE(f.Label6->text(), escape);
        QVERIFY(form.following());

        // Removing the followed file stops following at the next tick. The status starts with the
        // reason, ends with the end of the file's name, has an ellipsis (U+2026) where the path
        // was cut, and still fits.
        fs::remove(file);
        form.followTick();
        QVERIFY(!follow->isChecked());
        const QString shown = f.Label6->text();
        QVERIFY2(shown.startsWith(QStringLiteral("the file is gone: ")), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("_Trend_z.csv")), qPrintable(shown));
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));  // the path cut
        QVERIFY(fits());
        QCOMPARE(f.Label6->toolTip(), QStringLiteral("Following stopped: the file is gone\n") +
                                          QString::fromStdString(file));

        // The file is put back and F5 turns following on again, reading the file anew: 3 rows.
        place.copy("three_columns.csv", folder + "/PLUG-1_Trend_z.csv");
        QTest::keyClick(&form, Qt::Key_F5);
        QVERIFY(form.following());
        QCOMPARE(f.Label6->text(), escape);
        QCOMPARE(f.Chart1->Label4()->text(), QStringLiteral("3"));
        QVERIFY(errors_.isEmpty());
    }

    // While a modal window is open ("Save to ..." here), nothing followed changes under it; the
    // look missed meanwhile is made once it closes.
    void followPausesWhileAModalWindowIsOpen() {
        Workplace place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        QVERIFY(shownAtDesignSize(form));
        place.copy("three_columns.csv", "PLUG-1/2021-03-18/PLUG-1_Trend_z.csv");
        const std::string file = place.root + "/PLUG-1/2021-03-18/PLUG-1_Trend_z.csv";
        form.openFileFromDesktop(file);
        // setFollowing turns following on without a click on the box.
        form.setFollowing(true);
        QString countWhileOpen;
        // confirmSave opens a real modal message box. The zero-delay timer runs inside its exec
        // loop, so the file grows and followTick is called while the box is open.
        form.confirmSave = [&](QWidget* owner, const QString&) {
            QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("Save?"),
                            QMessageBox::Ok | QMessageBox::Cancel, owner);
            QTimer::singleShot(0, &box, [&] {
                std::ofstream(file, std::ios::binary | std::ios::app)
                    << "2021/03/15 08:18:00,13.1,52,33.8\r\n";
                QTest::qWait(1200);  // two polls and the file system's word
                form.followTick();
                countWhileOpen = f.Chart1->Label4()->text();
                box.button(QMessageBox::Ok)->click();
            });
            return box.exec() == QMessageBox::Ok;
        };
        QTest::mouseClick(f.Button12, Qt::LeftButton);
        // The count stayed 3 while the box was open: the appended row was not read under it.
        QCOMPARE(countWhileOpen, QStringLiteral("3"));
        const std::string saved = place.folder.path() +
                                  "/program/RaDuvav/TAG-101/2021/"
                                  "TAG-101SumTrend_20210315_081500-20210315.csv";
        std::ifstream in(saved, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // The saved file holds only the three rows read before the box opened.
        QVERIFY2(bytes.ends_with("2021/03/15 08:17:00.000,12.9,51,33.6\r\n"), bytes.c_str());
        // Within 400 ms of the box closing, the missed look is made and the count becomes 4.
        QTRY_COMPARE_WITH_TIMEOUT(f.Chart1->Label4()->text(), QStringLiteral("4"), 400);
        QVERIFY(errors_.isEmpty());
    }

private:
    // Messages reported through the error box during the current slot; init clears the list.
    QStringList errors_;
};

// QTEST_MAIN creates the application and runs the private slots as test functions, with init
// before each one.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
