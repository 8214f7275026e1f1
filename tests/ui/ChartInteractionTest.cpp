// The chart's wheel, keys, view history, copy of the time window, saved pictures, the F1 window,
// and a file of thirty columns at the design size, through the main window (offscreen).
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "ChartKeysWindow.h"
#include "CursorReadoutBox.h"
#include "ErrorBox.h"
#include "LegendPacking.h"
#include "MainUnit1.h"
#include "Mydatetimeunit.h"
#include "TRadioGroup.h"
#include "TrendChart.h"
#include "TrendFileFixtures.h"
#include "TrendLegend.h"
#include "TrendLegendItem.h"
#include "TrendSeriesPlottable.h"
#include "WorkspaceFixtures.h"
#include "ui_MainUnit1.h"

using namespace trend;
namespace fs = std::filesystem;

namespace {

// A program folder of its own, and a fixture copied under a trend file's name.
struct Place {
    // Owns the temporary folder. The program folder and every copied trend file go with the Place,
    // so each test starts from an empty tree.
    trendtest::TempFolder folder;
    QString programFile;
    Place() {
        fs::create_directories(folder.path() + "/program");
        // Only the folder is created, not the file: the form is constructed with this path as
        // where the program lives.
        programFile = QString::fromStdString(folder.path() + "/program/TrendViewer");
    }
    // Copies a fixture into a day folder under root/DEV, with the device prefix and "_Trend_" in
    // its name. For example, "three_columns.csv" becomes
    // root/DEV/2021-03-15/DEV_Trend_three_columns.csv. overwrite_existing lets one test copy the
    // same fixture twice, and a second fixture lands beside the first.
    std::string trendFile(const std::string& fixture) const {
        const std::string day = folder.path() + "/root/DEV/2021-03-15";
        fs::create_directories(day);
        const std::string path = day + "/DEV_Trend_" + fixture;
        fs::copy_file(fs::path(trendtest::fixtureFolder()) / fixture, path,
                      fs::copy_options::overwrite_existing);
        return path;
    }
};

// The window at its design size; with a file, that file read and drawn.
bool shownAtDesignSize(TForm1& form, const std::string& file = {}) {
    // 873 x 701 is the size the main window test finds as the form's minimum size; every pixel
    // position the tests compute depends on it.
    form.resize(873, 701);
    form.show();
    // Returning false rather than asserting lets the caller's QVERIFY fail the test, since a
    // QVERIFY here would only leave this helper.
    if (!QTest::qWaitForWindowExposed(&form)) {
        return false;
    }
    if (!file.empty()) {
        form.openFileFromDesktop(file);
        // Repainted right after the read, so the axis rect and pixel mappings the tests read
        // belong to the drawn file, not to the empty chart.
        form.form().Chart1->repaintNow();
    }
    return true;
}

void turnWheel(QWidget* plot, QPoint at, int notches, Qt::KeyboardModifiers modifiers = {}) {
    // Qt's convention is 120 angle units per notch, so notches = 1 gives a y delta of 120, which
    // the tests pair with a zoom in, and -2 gives -240. There is no pixel delta and no inversion,
    // so only angleDelta reaches the chart.
    QWheelEvent wheel(at, plot->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously, so the state can be checked right after the call returns.
    QApplication::sendEvent(plot, &wheel);
}

// A key as the window system delivers it: shortcuts first, then the focused widget.
void typeKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
             const QString& text = {}) {
    // The focus is read at each call, so moving the focus between calls, as the edit-box loop
    // does, changes which widget gets the key. With nothing focused, the window gets it.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
    // The shortcut pass goes first, so keys bound as window shortcuts (F1, Ctrl+S, Ctrl+Shift+C)
    // can fire. The click that follows gives the focused widget the press and the release.
    QTest::sendKeyEvent(QTest::Shortcut, target, key, text, modifiers);
    QTest::keyClick(target, key, modifiers);
}

}  // namespace

class ChartInteractionTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // errors_ would otherwise carry over between slots. The error box set here records the
        // text instead of opening a dialog, so a test can require an empty list or compare a
        // message exactly.
        errors_.clear();
        SetErrorBox([this](QWidget*, const QString& text) { errors_ << text; });
    }

    void wheelZoomsAboutThePointerAndTheHistoryStepsBack() {
        Place place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        QVERIFY(shownAtDesignSize(form, place.trendFile("thirty_columns.csv")));
        TrendPlot* plot = f.Chart1->plot();
        // Fixed presets are picked first (time item 5, left and right item 0), so the starting
        // widths and preset indexes are known before any wheel turn.
        QTest::mouseClick(
            f.RadioGroup1->findChild<QRadioButton*>(QStringLiteral("RadioGroup1_item5")),
            Qt::LeftButton);  // "60 min"
        QTest::mouseClick(
            f.RadioGroup2->findChild<QRadioButton*>(QStringLiteral("RadioGroup2_item0")),
            Qt::LeftButton);
        QTest::mouseClick(
            f.RadioGroup3->findChild<QRadioButton*>(QStringLiteral("RadioGroup3_item0")),
            Qt::LeftButton);
        f.Chart1->repaintNow();
        // Copied by value. The reference taken after the wheel turn sees the live axis.
        const AxisModel before = form.state().timeAxis;
        const QString endsBefore = f.Chart1->Label2()->text() + f.Chart1->Label3()->text();

        const QRect area = plot->axisRect()->rect();
        // The pointer is a quarter of the way across, not at the centre: a zoom about the centre
        // would move the time under this pixel and fail the second check.
        const QPoint at(area.left() + area.width() / 4, area.center().y());
        const double timeAt = f.Chart1->plotPixels().time.fromPixel(at.x());
        turnWheel(plot, at, 1);
        f.Chart1->repaintNow();
        const AxisModel& time = form.state().timeAxis;
        // One notch zooms in by 1.25, so the 60-minute window becomes 48 minutes.
        QVERIFY(std::abs(time.width() - before.width() / 1.25) < 1e-9);
        // The time under the pointer's pixel stays within 1e-6 days (about 0.09 s), which is what
        // makes it a zoom about the pointer.
        QVERIFY(std::abs(f.Chart1->plotPixels().time.fromPixel(at.x()) - timeAt) < 1e-6);
        // The time preset is cleared because the window no longer matches it. The left preset
        // stays, since only the time axis moved.
        QCOMPARE(f.RadioGroup1->ItemIndex(), -1);
        QCOMPARE(f.RadioGroup2->ItemIndex(), 0);
        QVERIFY(f.Chart1->Label2()->text() + f.Chart1->Label3()->text() != endsBefore);

        // With Ctrl the wheel works on the left axis, and two notches out multiply its width by
        // 1.25 twice. The left axis starts at -5 .. 105 (width 110, per the start-up test), so 110
        // * 1.25 * 1.25 = 171.875.
        turnWheel(plot, at, -2, Qt::ControlModifier);  // the left axis, out
        QVERIFY(std::abs(form.state().leftAxis.width() - 110 * 1.25 * 1.25) < 1e-9);
        QCOMPARE(f.RadioGroup2->ItemIndex(), -1);
        QCOMPARE(f.RadioGroup3->ItemIndex(), 0);
        turnWheel(plot, at, 1, Qt::ShiftModifier);  // the right axis, in
        // With Shift, one notch in divides the right axis width by 1.25: 110 / 1.25 = 88.
        QVERIFY(std::abs(form.state().rightAxis.width() - 110 / 1.25) < 1e-9);
        QCOMPARE(f.RadioGroup3->ItemIndex(), -1);

        // Backspace steps back through the three, the mouse's forward button forward again.
        plot->setFocus();
        // Three steps were made (time, left, right). Three Backspaces undo them in reverse and
        // bring back the window, the presets and the end labels exactly.
        for (int i = 0; i < 3; ++i) {
            typeKey(&form, Qt::Key_Backspace);
        }
        f.Chart1->repaintNow();
        QCOMPARE(form.state().timeAxis.Minimum, before.Minimum);
        QCOMPARE(form.state().timeAxis.Maximum, before.Maximum);
        QCOMPARE(f.RadioGroup1->ItemIndex(), 5);
        QCOMPARE(f.RadioGroup2->ItemIndex(), 0);
        QCOMPARE(f.Chart1->Label2()->text() + f.Chart1->Label3()->text(), endsBefore);
        // The forward button redoes only the first step, the time zoom; Shift+Backspace then
        // redoes the second, the left axis.
        QTest::mouseClick(plot, Qt::ForwardButton, Qt::NoModifier, at);
        QVERIFY(std::abs(form.state().timeAxis.width() - before.width() / 1.25) < 1e-9);
        typeKey(&form, Qt::Key_Backspace, Qt::ShiftModifier);
        QVERIFY(std::abs(form.state().leftAxis.width() - 110 * 1.25 * 1.25) < 1e-9);
        // Two back-button clicks undo the left-axis step and the time step again.
        QTest::mouseClick(plot, Qt::BackButton, Qt::NoModifier, at);
        QTest::mouseClick(plot, Qt::BackButton, Qt::NoModifier, at);
        QCOMPARE(form.state().timeAxis.Minimum, before.Minimum);

        // A rubber-band zoom and a pan are steps too.
        QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, area.center());
        QTest::mouseMove(plot, area.center() + QPoint(40, 30));
        // The band runs from the centre to 80 px right of it, so the time window narrows to well
        // under half of the 60-minute window.
        QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, area.center() + QPoint(80, 60));
        const double zoomedWidth = form.state().timeAxis.width();
        QVERIFY(zoomedWidth < before.width() / 2);
        // A right drag of 50 px pans without changing the width, so undoing it must move the start
        // but keep the zoomed width.
        QTest::mousePress(plot, Qt::RightButton, Qt::NoModifier, area.center());
        QTest::mouseMove(plot, area.center() + QPoint(50, 0));
        QTest::mouseRelease(plot, Qt::RightButton, Qt::NoModifier, area.center() + QPoint(50, 0));
        const double pannedStart = form.state().timeAxis.Minimum;
        typeKey(&form, Qt::Key_Backspace);
        QVERIFY(form.state().timeAxis.Minimum != pannedStart);
        QCOMPARE(form.state().timeAxis.width(), zoomedWidth);
        // The second Backspace undoes the rubber band too, back to the window before it.
        typeKey(&form, Qt::Key_Backspace);
        QCOMPARE(form.state().timeAxis.Minimum, before.Minimum);

        // A new read starts a new history.
        form.openFileFromDesktop(place.trendFile("three_columns.csv"));
        // After a new read, Backspace finds no earlier view, so the start set by the read stays.
        const double readStart = form.state().timeAxis.Minimum;
        typeKey(&form, Qt::Key_Backspace);
        QCOMPARE(form.state().timeAxis.Minimum, readStart);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

    void chartKeysMoveTheWindowAndEditBoxesKeepTheirKeys() {
        Place place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        QVERIFY(shownAtDesignSize(form, place.trendFile("thirty_columns.csv")));
        TrendPlot* plot = f.Chart1->plot();
        const QRect area = plot->axisRect()->rect();
        QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, area.center() + QPoint(0, 3));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(plot));
        const double start = form.state().timeAxis.Minimum;
        const double width = form.state().timeAxis.width();
        typeKey(&form, Qt::Key_Right);
        // Right moves the window by a tenth of its width.
        QVERIFY(std::abs(form.state().timeAxis.Minimum - (start + width / 10)) < 1e-9);
        typeKey(&form, Qt::Key_Left);
        typeKey(&form, Qt::Key_Left);
        // Two Left presses from start + width/10 land at start - width/10.
        QVERIFY(std::abs(form.state().timeAxis.Minimum - (start - width / 10)) < 1e-9);
        // "+" zooms in by 1.25 and each "-" zooms out by 1.25, so after two "-" the width is width
        // / 1.25 * 1.25 * 1.25 = width * 1.25.
        typeKey(&form, Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"));
        QVERIFY(std::abs(form.state().timeAxis.width() - width / 1.25) < 1e-9);
        typeKey(&form, Qt::Key_Minus, {}, QStringLiteral("-"));
        typeKey(&form, Qt::Key_Minus, {}, QStringLiteral("-"));
        QVERIFY(std::abs(form.state().timeAxis.width() - width * 1.25) < 1e-9);
        // End puts the window's right edge on the last row's time. Home returns to the automatic
        // window, which shows as preset 17, the "Auto" caption.
        typeKey(&form, Qt::Key_End);
        QCOMPARE(form.state().timeAxis.Maximum, form.state().data.MaxXValue());
        typeKey(&form, Qt::Key_Home);
        QVERIFY(form.state().timeAxis.Automatic);
        QCOMPARE(f.RadioGroup1->ItemIndex(), 17);

        // The edit boxes keep "+", "-", Backspace and the arrows; the view does not move.
        struct Box {
            QLineEdit* edit;
            QString typed;
            QString expected;  // after "+", "-", Backspace, Left and "5"
        };
        // Trace for Edit3: "7", then "+" and "-" give "7+-"; Backspace gives "7+"; Left puts the
        // cursor before "+"; "5" gives "75+". Edit4's filter drops "+", so "12" becomes "12-",
        // then "12", and "5" goes before "2": "152".
        const Box boxes[] = {
            {f.Edit4, QStringLiteral("12"), QStringLiteral("152")},  // its filter drops "+"
            {f.Edit7, QStringLiteral("3"), QStringLiteral("53")},
            // The decimation entry keeps a number: "6-" is none, and reads 0.
            {f.Edit2, QStringLiteral("6"), QStringLiteral("50")},
            {f.Edit3, QStringLiteral("7"), QStringLiteral("75+")},
            {f.ComboBox1->lineEdit(), QStringLiteral("/d"), QStringLiteral("/d5+")},
        };
        // One step is made first, so a Backspace reaching the chart would show as a change of
        // window or of history length.
        typeKey(&form, Qt::Key_Right);  // a view to step back from
        for (const Box& box : boxes) {
            // The window and the history length are taken for each box, so a box that lets a key
            // through fails in its own round.
            const AxisModel time = form.state().timeAxis;
            const size_t views = form.state().viewHistory.size();
            box.edit->setFocus();
            box.edit->setText(box.typed);
            // end(false) puts the cursor after the text without selecting it, so the typed keys
            // add to the text instead of replacing it.
            box.edit->end(false);
            typeKey(&form, Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"));
            typeKey(&form, Qt::Key_Minus, {}, QStringLiteral("-"));
            typeKey(&form, Qt::Key_Backspace);
            typeKey(&form, Qt::Key_Left);
            typeKey(&form, Qt::Key_5, {}, QStringLiteral("5"));
            QCOMPARE(box.edit->text(), box.expected);
            QCOMPARE(form.state().timeAxis.Minimum, time.Minimum);
            QCOMPARE(form.state().timeAxis.Maximum, time.Maximum);
            QCOMPARE(form.state().viewHistory.size(), views);
        }
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

    void ctrlShiftCCopiesTheTimeWindow() {
        Place place;
        TForm1 form(place.programFile);

        QVERIFY(shownAtDesignSize(form, place.trendFile("three_columns.csv")));
        // Rows are a minute apart, so 0.5/1440 and 2.5/1440 days are 30 s and 150 s past the first
        // row. The window then holds only the rows at 08:16 and 08:17, and 08:15 is left out of
        // the copy.
        const double first = form.state().data.XValue(0);
        form.state().timeAxis.SetMinMax(first + 0.5 / 1440, first + 2.5 / 1440);
        // mirrorView after setting the axis directly, so the widgets and the chart show the new
        // window before the key is sent.
        form.mirrorView();
        typeKey(&form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Date Time\tPV\tSV\tMV\r\n"
                                "2021/03/15 08:16:00\t12.7\t50\t33.4\r\n"
                                "2021/03/15 08:17:00\t12.9\t51\t33.6\r\n"));
        QVERIFY(errors_.isEmpty());
    }

    void ctrlSSavesAPictureAPdfOrAnSvgAndSaysWhyItCannot() {
        Place place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        QVERIFY(shownAtDesignSize(form, place.trendFile("three_columns.csv")));
        QString answer;
        QStringList openedIn;
        // Answers the save dialog: records the folder it is opened in, and returns the prepared
        // answer, or nullopt as a cancel when the answer is empty.
        form.choosePicturePath = [&](QWidget*, const QString& folder) -> std::optional<QString> {
            openedIn << folder;
            if (answer.isEmpty()) {
                return std::nullopt;
            }
            return answer;
        };
        const std::string out = place.folder.path() + "/pictures";
        fs::create_directories(out);
        const QString base = QString::fromStdString(out) + QStringLiteral("/chart");
        // One Ctrl+S per format. The upper-case ".PDF" is accepted like ".pdf".
        for (const char* extension : {".png", ".PDF", ".svg"}) {
            answer = base + QString::fromLatin1(extension);
            typeKey(&form, Qt::Key_S, Qt::ControlModifier);
        }
        // The "Copy Bitmap" image is the reference: the saved PNG must match it in size and in
        // every pixel once both are converted to RGB32, so a difference in storage format alone
        // does not fail the test.
        QTest::mouseClick(f.Button5, Qt::LeftButton);  // "Copy Bitmap", to compare with
        const QImage copied = QGuiApplication::clipboard()->image();
        QImage saved;
        QVERIFY(saved.load(base + QStringLiteral(".png")));
        QCOMPARE(saved.size(), copied.size());
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
                 copied.convertToFormat(QImage::Format_RGB32));
        const std::string pdf = trendtest::readFile(out + "/chart.PDF");
        QVERIFY(pdf.starts_with("%PDF-"));
        QVERIFY(pdf.find("/Subtype /Image") == std::string::npos);  // lines and text, no picture
        const std::string svg = trendtest::readFile(out + "/chart.svg");
        QVERIFY(svg.find("<svg") != std::string::npos);
        // The SVG must hold no raster image, and the chart title must appear as element text,
        // right after a ">".
        QVERIFY(svg.find("<image") == std::string::npos);
        QVERIFY(svg.find(">TAG-101 2021/03/15 08:15:00") != std::string::npos);  // the title
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
        // The dialog opens where the last picture went; a cancel writes nothing.
        answer.clear();
        typeKey(&form, Qt::Key_S, Qt::ControlModifier);
        // The cancel still opened the dialog, in the folder of the last saved picture.
        QCOMPARE(openedIn.last(), QString::fromStdString(out));
        QVERIFY(errors_.isEmpty());

        // An extension other than png, pdf or svg gives exactly one error naming the path, and
        // nothing is written.
        answer = base + QStringLiteral(".jpg");
        typeKey(&form, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(errors_,
                 QStringList{answer + QStringLiteral(": the name must end in .png, .pdf or .svg")});
        QVERIFY(!fs::exists(out + "/chart.jpg"));
    }

    // A read-only mount and a full disk, in a mount namespace of this test's own.
    void aFailedSaveNamesThePathAndTheReason() {
        // The test skips unless it runs as root and can move into a new mount namespace. Making
        // "/" recursively private keeps the tmpfs mounts below from propagating out of that
        // namespace. unshare must come before the mount call, and both before any tmpfs is
        // mounted.
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            QSKIP("needs root and a mount namespace of its own");
        }
        Place place;
        const std::string readOnly = place.folder.path() + "/read-only";
        const std::string full = place.folder.path() + "/full";
        fs::create_directories(readOnly);
        fs::create_directories(full);
        // Writes to the read-only tmpfs fail with EROFS. The second tmpfs is limited to 8 KiB, and
        // the test expects the SVG not to fit, giving ENOSPC.
        QVERIFY(::mount("tmpfs", readOnly.c_str(), "tmpfs", MS_RDONLY, nullptr) == 0);
        QVERIFY(::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=8k") == 0);
        TForm1 form(place.programFile);
        QVERIFY(shownAtDesignSize(form, place.trendFile("three_columns.csv")));
        QString answer;
        // The dialog always returns the current answer and never cancels.
        form.choosePicturePath = [&](QWidget*, const QString&) { return std::optional(answer); };
        const std::pair<std::string, const char*> cases[] = {
            {readOnly + "/chart.png", "Read-only file system"},
            {full + "/chart.svg", "No space left on device"},
        };
        for (const auto& [path, reason] : cases) {
            errors_.clear();
            answer = QString::fromStdString(path);
            typeKey(&form, Qt::Key_S, Qt::ControlModifier);
            // Exactly one message per failing save, holding both the path and the system's reason
            // text.
            QCOMPARE(errors_.size(), 1);
            QVERIFY2(errors_[0].contains(answer) && errors_[0].contains(QLatin1String(reason)),
                     qPrintable(errors_[0]));
            QVERIFY(!fs::exists(path));
        }
        // Checks the full tmpfs after ENOSPC: a partial file left there would fail this check.
        QVERIFY(fs::is_empty(full));  // no temporary file left behind
        ::umount(readOnly.c_str());
        ::umount(full.c_str());
    }

    void f1ListsTheKeysAndMouseActions() {
        Place place;
        TForm1 form(place.programFile);
        QVERIFY(shownAtDesignSize(form));
        // F1 goes through typeKey's shortcut pass. The keys window is then found among the form's
        // children by its object name.
        typeKey(&form, Qt::Key_F1);
        auto* window = form.findChild<ChartKeysWindow*>(QStringLiteral("ChartKeysWindow"));
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* table = window->findChild<QTableWidget*>(QStringLiteral("ChartKeysTable"));
        QStringList inputs;
        for (int row = 0; row < table->rowCount(); ++row) {
            // Column 0 holds the input's name. The list below checks a sample of the rows by exact
            // text.
            inputs << table->item(row, 0)->text();
        }
        for (const char* input :
             {"Ctrl + wheel", "Backspace, mouse back button", "Home", "Ctrl + Shift + C",
              "Ctrl + S", "Shift + left click", "F5, the follow box"}) {
            QVERIFY2(inputs.contains(QString::fromLatin1(input)), input);
        }
        // Every row shows whole.
        QVERIFY(table->horizontalScrollBar()->maximum() == 0);
        QVERIFY(table->verticalScrollBar()->maximum() == 0);
    }

    // Thirty columns at the design size: the plot keeps 60 % of the chart's height, the legend
    // packs entries by their text, shows titles whole with their underscores and scrolls, and
    // the A/B readout covers at most half of the plot and folds.
    void thirtyColumnsLeaveThePlotItsShare() {
        Place place;
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        QVERIFY(shownAtDesignSize(form, place.trendFile("thirty_columns.csv")));
        TrendPlot* plot = f.Chart1->plot();
        TrendLegend* legend = f.Chart1->legend();
        const QRect area = plot->axisRect()->rect();
        // With 30 entries, the legend could take the chart's height. The plot area must keep at
        // least 60 % of it, and on failure the message gives both heights.
        QVERIFY2(
            area.height() >= 0.6 * f.Chart1->height(),
            qPrintable(QStringLiteral("plot %1 of %2").arg(area.height()).arg(f.Chart1->height())));
        QCOMPARE(legend->itemCount(), 30);
        // Thirty entries do not fit, so the legend scrolls and shows at least two rows.
        QVERIFY(legend->scrolls());
        QVERIFY(legend->rowsShown() >= 2);

        // Entries as wide as their own titles, whole, with the underscores drawn.
        const QImage picture = plot->toPixmap().toImage();
        int shown = 0;
        for (int i = 0; i < legend->itemCount(); ++i) {
            auto* entry = static_cast<TrendLegendItem*>(legend->item(i));
            if (!entry->visible()) {
                continue;
            }
            ++shown;
            const QFontMetrics metrics(entry->font());
            const QString title = entry->plottable()->name();
            QVERIFY(title.contains(QLatin1Char('_')));
            // Each entry must be exactly as wide as its own minimum size hint, so entries are
            // sized by their own text and do not share one column width.
            QCOMPARE(entry->outerRect().width(),
                     static_cast<QCPLayoutElement*>(entry)->minimumOuterSizeHint().width());
            QVERIFY(entry->rect().height() >= metrics.height());
            QVERIFY(legend->outerRect().contains(entry->outerRect()));
            // The underscore: a run of the title's colour at least a character wide at the
            // bottom of the text, below the letters' baseline.
            const QRect text(entry->rect().right() - metrics.horizontalAdvance(title),
                             entry->rect().top(), metrics.horizontalAdvance(title),
                             entry->rect().height());
            // The text is right-aligned in the entry and centred vertically. baseline = top +
            // (height - 1 - font height) / 2 + ascent. For example, height 20, font height 16 and
            // ascent 13 give top + 1 + 13 = top + 14.
            const int baseline =
                text.top() + (text.height() - 1 - metrics.height()) / 2 + metrics.ascent();
            int longest = 0;
            // Only rows below the baseline are scanned, so letter strokes above it do not count. A
            // run of dark pixels (lightness under 200) as long as an underscore's advance, with
            // one pixel of slack, shows the underscore was drawn.
            for (int y = baseline + 1; y <= text.bottom(); ++y) {
                int run = 0;
                for (int x = text.left(); x <= text.right(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    run = c.lightness() < 200 ? run + 1 : 0;
                    longest = std::max(longest, run);
                }
            }
            QVERIFY2(longest >= metrics.horizontalAdvance(QLatin1Char('_')) - 1,
                     qPrintable(title + QStringLiteral(": no underscore drawn")));
        }
        // Some but not all entries are shown: more than two and fewer than 30.
        QCOMPARE(shown > 2, true);
        QVERIFY(shown < 30);
        // The wheel over the legend scrolls it, and zooms nothing.
        const AxisModel time = form.state().timeAxis;
        // One notch towards the user (-1) over the legend moves its first shown row to 1. The time
        // axis must stay as it was.
        turnWheel(plot, legend->outerRect().center(), -1);
        QCOMPARE(legend->firstRowShown(), 1);
        QCOMPARE(form.state().timeAxis.Minimum, time.Minimum);
        QCOMPARE(form.state().timeAxis.Maximum, time.Maximum);

        // The A/B readout of thirty series: at most half of the plot, scrolling; folded, a line.
        QTest::mouseClick(plot, Qt::LeftButton, Qt::ShiftModifier, area.center() - QPoint(100, 0));
        QTest::mouseClick(plot, Qt::RightButton, Qt::ShiftModifier, area.center() + QPoint(100, 0));
        f.Chart1->repaintNow();
        CursorReadoutBox* box = f.Chart1->cursorBox();
        QVERIFY(box->isVisible());
        const QRect plotArea = plot->axisRect()->rect();
        // The box may take at most half the plot's height and half its area, so thirty series rows
        // need a vertical scroll bar.
        QVERIFY(box->height() <= plotArea.height() / 2);
        QVERIFY(box->width() * box->height() <= plotArea.width() * plotArea.height() / 2);
        QVERIFY(box->tableArea()->verticalScrollBar()->maximum() > 0);
        QVERIFY(box->copyText().count(QStringLiteral("\r\n")) == 32);  // titles, time, 30 rows
        // A click on the header folds the box to about the header's height. The header still shows
        // the B - A span, which starts "0 d " for cursors less than a day apart.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->header()->geometry().center());
        QVERIFY(box->folded());
        QVERIFY(box->height() <= box->header()->sizeHint().height() + 2);
        QVERIFY(box->header()->text().contains(QStringLiteral("0 d ")));
        // A second click on the header unfolds the box to more than a quarter of the plot's
        // height.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->header()->geometry().center());
        QVERIFY(!box->folded());
        QVERIFY(box->height() > plotArea.height() / 4);
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    }

private:
    // Messages reported through the error box during the current slot; init clears the list.
    QStringList errors_;
};

QTEST_MAIN(ChartInteractionTest)
#include "ChartInteractionTest.moc"
