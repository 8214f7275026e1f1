// The window against what an unlucky or hostile desktop gives it: settings files that are no
// regular files or hold bytes that are not UTF-8, a close in the middle of a run or of a
// launch, values beyond what the chart can show, long time spans.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "CloseOnSignals.h"
#include "DropOnWindow.h"
#include "ErrorBox.h"
#include "HeldUserInput.h"
#include "MainUnit1.h"
#include "QtText.h"
#include "TRadioGroup.h"
#include "TrendChart.h"
#include "TrendFileFixtures.h"
#include "WorkspaceFixtures.h"
#include "ui_MainUnit1.h"

using namespace trend;
namespace fs = std::filesystem;

namespace {

// A program folder with its SETUP folder, and a tree of trend files beside it.
struct Place {
    trendtest::TempFolder folder;
    QString programFile;
    std::string setup;

    Place() {
        fs::create_directories(folder.path() + "/program/SETUP");
        programFile = pathToQ(folder.path() + "/program/TrendViewer");
        setup = folder.path() + "/program/SETUP/";
    }
    // A trend file of one value column per entry of values, rows a step of days apart.
    std::string trendFile(const std::string& relative, const std::vector<std::string>& values,
                          double stepDays = 1.0 / 1440, int columns = 1) const {
        std::vector<std::string> lines = {"Trend data", "recorded", "DEV 2010/01/01 00:00:00",
                                          "Date Time"};
        for (int c = 0; c < columns; ++c) {
            lines.back() += ",C" + std::to_string(c);
        }
        const double start = 40179.0;  // 2010/01/01
        for (size_t r = 0; r < values.size(); ++r) {
            std::string line = FormatDateTime("yyyy'/'mm'/'dd hh':'nn':'ss",
                                              start + static_cast<double>(r) * stepDays);
            for (int c = 0; c < columns; ++c) {
                line += "," + (c == 0 ? values[r] : std::to_string(r % 7));
            }
            lines.push_back(line);
        }
        return folder.write(relative, trendtest::crlfLines(lines));
    }
    void settings(const std::string& bytes) const {
        std::ofstream(setup + "TrendViewer.ini", std::ios::binary) << bytes;
    }
    std::string settingsFile() const { return trendtest::readFile(setup + "TrendViewer.ini"); }
};

void doubleClick(QListWidget* list, int row) {
    list->setCurrentRow(row);
    emit list->itemDoubleClicked(list->item(row));
}

// The first device, its first folder and the first file there, as a user opens them.
void selectFirstFile(Ui::TForm1& f) {
    doubleClick(f.ListBox1, 0);
    doubleClick(f.ListBox2, 0);
    f.ListBox2->setCurrentRow(0);
}

}  // namespace

class RobustWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        errors_.clear();
        SetErrorBox([this](QWidget*, const QString& text) { errors_ << text; });
    }

    // A root whose name holds a Latin-1 byte, and one followed by a NUL and more: the devices
    // are listed, the box shows the path and gives its bytes back, and closing writes them.
    void pathBytesThatAreNotUtf8StayThroughTheWindow() {
        Place place;
        const std::string latin1 = place.folder.path() + "/caf\xE9";
        const std::string plant = place.folder.path() + "/plant";
        place.trendFile("caf\xE9/DEV-1/D1/DEV-1_Trend_1.csv", {"1", "2"});
        place.trendFile("plant/DEV-2/D1/DEV-2_Trend_1.csv", {"1", "2"});
        place.trendFile("plant/DEV-3/D1/DEV-3_Trend_1.csv", {"1", "2"});
        const std::pair<std::string, std::string> cases[] = {
            {latin1, latin1}, {plant + std::string("\0/demo", 6), plant}};
        for (const auto& [stored, meant] : cases) {
            place.settings("[SETUP]\r\nLASTPOSITION=" + stored + "\r\n");
            {
                TForm1 form(place.programFile);
                Ui::TForm1& f = form.form();
                QCOMPARE(f.ListBox1->count(), meant == latin1 ? 1 : 2);
                QCOMPARE(pathFromQ(f.Label1->toolTip().isEmpty() ? f.Label1->text()
                                                                 : f.Label1->toolTip()),
                         meant);
                QCOMPARE(pathFromQ(f.ComboBox1->currentText()), meant);
                // The text typed again, as the box gives it back: the same folder is listed.
                f.ComboBox1->setEditText(f.ComboBox1->currentText() + QStringLiteral("/"));
                QCOMPARE(f.ListBox1->count(), meant == latin1 ? 1 : 2);
                f.ComboBox1->setEditText(pathToQ(meant));
                doubleClick(f.ListBox1, 0);
                QCOMPARE(pathFromQ(f.ListBox3->item(0)->text()),
                         meant + (meant == latin1 ? "/DEV-1" : "/DEV-2"));
                form.close();
            }
            QCOMPARE(place.settingsFile(), "[SETUP]\r\nLASTPOSITION=" + meant + "\r\n");
            QVERIFY(errors_.isEmpty());
        }
    }

    // A file given on the command line or dropped, its name not UTF-8: it is read.
    void aFileNamedInBytesThatAreNotUtf8IsRead() {
        Place place;
        const std::string file = place.trendFile("DEV/D1/caf\xE9_Trend.csv", {"1", "2", "3"});
        for (const bool dropped : {false, true}) {
            TForm1 form(place.programFile);
            if (dropped) {
                QVERIFY(trendtest::dropOnWindow(
                    form,
                    {QUrl(QStringLiteral("file://") +
                          QString::fromLatin1(QByteArray(file.c_str())
                                                  .toPercentEncoding(QByteArrayLiteral("/"))))}));
                QTRY_COMPARE(form.form().Chart1->Label4()->text(), QStringLiteral("3"));
            } else {
                form.openFileFromDesktop(file);
                QCOMPARE(form.form().Chart1->Label4()->text(), QStringLiteral("3"));
            }
            QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
        }
    }

    // A pipe in place of the history file: said at start-up, and closing does not wait for a
    // reader of it; the settings are written as usual.
    void aPipeInPlaceOfTheHistoryNeverHoldsUpTheClose() {
        Place place;
        const std::string history = place.setup + "TrendViewer.csv";
        QCOMPARE(::mkfifo(history.c_str(), 0600), 0);
        {
            TForm1 form(place.programFile);
            form.form().ComboBox1->setEditText(QStringLiteral("/data"));
            QTRY_COMPARE(errors_.size(), 1);
            QVERIFY(
                errors_[0].startsWith(pathToQ(history) + QStringLiteral(" is not a regular file")));
            form.close();
        }
        QCOMPARE(errors_.size(), 1);
        QVERIFY(fs::is_fifo(history));
        QCOMPARE(place.settingsFile(), std::string("[SETUP]\r\nLASTPOSITION=/data\r\n"));
    }

    // A close asked for while a consecutive run reads stops the run as Escape does; the window
    // then closes and writes its settings as usual.
    void aCloseDuringARunStopsItAndTheWindowCloses() {
        Place place;
        for (int i = 0; i < 200; ++i) {
            place.trendFile("root/DEV/D1/DEV_Trend_" + std::to_string(1000 + i) + ".csv",
                            {"1", "2", "3"});
        }
        place.settings("[SETUP]\r\nLASTPOSITION=" + place.folder.path() + "/root\r\n");
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        form.show();
        selectFirstFile(f);
        f.CheckBox3->setChecked(true);
        fs::remove(place.setup + "TrendViewer.ini");
        QTimer::singleShot(0, &form, [&form] { form.close(); });
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QVERIFY(form.state().data.Series(0).Count() < 3 * 200u);
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(place.settingsFile(),
                 "[SETUP]\r\nLASTPOSITION=" + place.folder.path() + "/root\r\n");
        QVERIFY(errors_.isEmpty());
    }

    // "Edit" with an editor that stays open: the window goes on with its events meanwhile,
    // and a close ends the wait and the window.
    void theWindowGoesOnWhileTheEditorIsOpenAndACloseEndsTheWait() {
        Place place;
        const std::string bin = place.folder.path() + "/bin";
        fs::create_directories(bin);
        std::ofstream(bin + "/gedit") << "#!/bin/sh\nsleep 10\n";
        fs::permissions(bin + "/gedit", fs::perms::owner_all);
        const std::string path = std::getenv("PATH");
        ::setenv("PATH", (bin + ":" + path).c_str(), 1);
        place.trendFile("root/DEV/D1/DEV_Trend_1.csv", {"1", "2", "3"});
        place.settings("[SETUP]\r\nLASTPOSITION=" + place.folder.path() + "/root\r\n");
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        form.show();
        selectFirstFile(f);
        auto* edit = form.findChild<QAction*>(QStringLiteral("Edit1"));
        QVERIFY(edit != nullptr);
        bool tick = false;
        QTimer::singleShot(300, &form, [&] { tick = true; });
        QTimer::singleShot(600, &form, [&form] { form.close(); });
        QElapsedTimer waited;
        waited.start();
        edit->trigger();
        ::setenv("PATH", path.c_str(), 1);
        QVERIFY(tick);
        QVERIFY2(waited.elapsed() < 5000, "the close ended the wait");
        QTRY_VERIFY(!form.isVisible());
        QVERIFY(errors_.isEmpty());
    }

    // A launch that raises lets go of the window: were it still marked busy, no close request
    // would ever be taken again.
    void aLaunchThatRaisesLeavesTheWindowFree() {
        bool busy = false;
        const bool stop = false;
        bool waitedWhileBusy = false;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 LaunchWhilePainting(
                                     [&](const WhileWaiting&) -> std::optional<std::string> {
                                         waitedWhileBusy = busy;
                                         throw std::runtime_error("no editor");
                                     },
                                     busy, stop));
        QVERIFY(waitedWhileBusy);
        QVERIFY(!busy);
    }

    // SIGTERM and SIGHUP close the window as its close box does, a dialog over it included.
    void terminationSignalsCloseTheWindow() {
        for (const int signal : {SIGTERM, SIGHUP}) {
            Place place;
            TForm1 form(place.programFile);
            const CloseOnSignals closer(&form);
            form.show();
            form.form().ComboBox1->setEditText(QStringLiteral("/signalled"));
            ::raise(signal);
            QTRY_VERIFY(!form.isVisible());
            QCOMPARE(place.settingsFile(), std::string("[SETUP]\r\nLASTPOSITION=/signalled\r\n"));
            QVERIFY(fs::exists(place.setup + "TrendViewer.csv"));
        }
    }

    // A column of -1e6 beside a 1e300 spike on the automatic left axis: the axis takes what the
    // chart can show, both columns are drawn, and the tick labels stay short.
    void valuesBeyondTheChartLeaveTheOtherSeriesOnView() {
        Place place;
        std::vector<std::string> values(40, "-1000000");
        const std::string file = place.folder.path() + "/DEV/D1/DEV_Trend_1.csv";
        place.trendFile("DEV/D1/DEV_Trend_1.csv", values, 1.0 / 1440, 2);
        // The second column: a spike of 1E300 in the middle.
        std::string text = trendtest::readFile(file);
        const size_t at = text.find(",3\r\n", text.size() / 2);
        text.replace(at, 4, ",1E300\r\n");
        place.folder.write("DEV/D1/DEV_Trend_1.csv", text);
        TForm1 form(place.programFile);
        Ui::TForm1& f = form.form();
        form.resize(873, 701);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.openFileFromDesktop(file);
        QTest::mouseClick(
            f.RadioGroup2->findChild<QRadioButton*>(QStringLiteral("RadioGroup2_item5")),
            Qt::LeftButton);
        f.Chart1->repaintNow();
        QCPAxis* left = f.Chart1->plot()->yAxis;
        QVERIFY(left->range().lower <= -1e6);
        QVERIFY(left->range().upper >= 1e249);
        for (const QString& label : left->tickVectorLabels()) {
            QVERIFY2(label.size() <= 12, qPrintable(label));
        }
        QVERIFY(f.Chart1->plot()->axisRect()->width() > 300);

        f.Edit4->setText(QStringLiteral("1E300"));
        f.Edit5->setText(QStringLiteral("0.001"));
        emit f.Edit4->textEdited(f.Edit4->text());
        emit f.Edit5->textEdited(f.Edit5->text());
        QTest::mouseClick(f.Button9, Qt::LeftButton);
        QCOMPARE(errors_.size(), 1);
        QVERIFY(errors_[0].startsWith(QStringLiteral("'1E300' lies beyond")));
        QCOMPARE(f.RadioGroup2->ItemIndex(), 5);
    }

    // Ten years and more on the time axis: ticks carry the year, no two read the same, and no
    // two labels overlap, at any width of the window.
    void timeLabelsOfYearsCarryTheYearAndNeverOverlap() {
        Place place;
        const std::string file =
            place.trendFile("DEV/D1/DEV_Trend_years.csv", std::vector<std::string>(3653, "5"), 1.0);
        TForm1 form(place.programFile);
        form.show();
        form.openFileFromDesktop(file);
        TrendChart* chart = form.form().Chart1;
        // The draw a resize makes: its ticks come before its layout.
        for (const int width : {873, 1000, 1300, 1900, 3000, 873}) {
            form.resize(width, 701);
            QCoreApplication::processEvents();
            QCPAxis* axis = chart->plot()->xAxis;
            const QVector<double> ticks = axis->tickVector();
            const QVector<QString> labels = axis->tickVectorLabels();
            QVERIFY2(ticks.size() >= 2, qPrintable(QString::number(width)));
            const QFontMetrics metrics(axis->tickLabelFont());
            QSet<QString> seen;
            for (qsizetype i = 0; i < ticks.size(); ++i) {
                QVERIFY2(labels[i].startsWith(QStringLiteral("20")), qPrintable(labels[i]));
                QVERIFY2(!seen.contains(labels[i]), qPrintable(labels[i]));
                seen.insert(labels[i]);
                if (i > 0) {
                    const double gap =
                        axis->coordToPixel(ticks[i]) - axis->coordToPixel(ticks[i - 1]);
                    const double room = (metrics.horizontalAdvance(labels[i]) +
                                         metrics.horizontalAdvance(labels[i - 1])) /
                                        2.0;
                    QVERIFY2(gap > room,
                             qPrintable(labels[i - 1] + QStringLiteral(" / ") + labels[i] +
                                        QStringLiteral(" at ") + QString::number(width)));
                }
            }
        }
    }

    // The chart shows the hourglass over the plot from the start of drawing its series to the
    // end of the draw.
    void theHourglassShowsOverThePlotWhileItDraws() {
        Place place;
        TForm1 form(place.programFile);
        form.show();
        QTest::mousePress(form.form().Chart1->plot(), Qt::RightButton);  // sets the plot's own
        QTest::mouseRelease(form.form().Chart1->plot(), Qt::RightButton);
        TrendPlot* plot = form.form().Chart1->plot();
        Qt::CursorShape whileDrawing = Qt::ArrowCursor;
        connect(plot, &QCustomPlot::beforeReplot, this,
                [&] { whileDrawing = plot->cursor().shape(); });
        form.form().Chart1->repaintNow();
        QCOMPARE(whileDrawing, Qt::WaitCursor);
        QCOMPARE(plot->cursor().shape(), Qt::ArrowCursor);
    }

private:
    QStringList errors_;
};

QTEST_MAIN(RobustWindowTest)
#include "RobustWindowTest.moc"
