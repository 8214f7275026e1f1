/*
 * Tests the viewer's secondary windows: the analysis window with its parameter edits and indicator
 * grid, the precaution notice, and how the main window opens the analysis window. addTrend fills a
 * data set from kTrend, and column1 reads back the grid's value column. expectedColumn1 runs the
 * same parameter texts through TrendAnalysisModel, so the grid is checked against the model rather
 * than only against fixed numbers. Modal showings block inside exec(), so ModalWatch acts on the
 * dialog from within that nested event loop. initTestCase sets the font before any window is
 * built, because the geometry checks depend on it.
 */
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "ErrorBox.h"
#include "MainUnit1.h"
#include "Notice.h"
#include "TrendAnalisysForm.h"
#include "TrendAnalysisModel.h"
#include "TrendAnalysisTexts.h"
#include "TrendFileFixtures.h"
#include "TrendViewerApplication.h"
#include "ui_MainUnit1.h"
#include "ui_Notice.h"
#include "ui_TrendAnalisysForm.h"

using namespace trend;

namespace {

// Steps, steady samples, a skipped point and one out of band, as series 0 and 1.
const std::vector<std::pair<double, double>> kTrend = {
    {50, 50}, {50, 50.8}, {50, 51},   {60, 60}, {60, 61}, {60, 60.9},
    {60, 59}, {200, 0},   {60, 59.2}, {0.5, 3}, {60, 60},
};

// Adds series 1 beside the design series and the points of kTrend, a minute apart.
void addTrend(TrendDataSet& data) {
    // Each row below carries two values and two flag bytes, one of each per series, so the second
    // series is added before any row.
    data.AddSeries(std::make_shared<TrendSeries>());
    for (size_t i = 0; i < kTrend.size(); ++i) {
        // Times are in days, and 1/1440 of a day is one minute. For example, row 10 lies at 45000
        // + 10/1440 ≈ 45000.00694.
        data.AddRow(45000.0 + static_cast<double>(i) / 1440.0,
                    std::vector<double>{kTrend[i].first, kTrend[i].second},
                    std::vector<uint8_t>{0, 0});
    }
}

// Sixteen texts, one for each of grid rows 1 to 16, as column1 shows them for a data set without
// points.
const QString kZeros = QStringLiteral("0 0 0.00 0 0 0 0 0 0 0.00 0.00 0.00 0.00 0.00 0.00 0.00");

// Column 1 of the analysis grid, rows 1 to 16, joined with blanks.
QString column1(TTrendAnalisys& window) {
    QStringList texts;
    // Row 0 holds the titles, so reading starts at row 1. A missing cell gives an empty text, so
    // later entries keep their places in the joined string.
    for (int row = 1; row < window.form().StringGrid1->rowCount(); ++row) {
        const QTableWidgetItem* item = window.form().StringGrid1->item(row, 1);
        texts << (item != nullptr ? item->text() : QString());
    }
    return texts.join(QLatin1Char(' '));
}

// What the model gives for these texts over data, as column1() shows it.
QString expectedColumn1(const TrendDataSet& data, const AnalysisParameterTexts& texts) {
    TrendAnalysisModel model;
    // The four texts are parsed in the C locale, the same locale the tests build their windows
    // with. Their order is threshold, upper, lower and filter, as in Edit1 to Edit4.
    ReadAnalysisParameters(texts, RegionalSettings::cLocale(), model.parameters());
    model.ComputeIndicators(data);
    QStringList joined;
    // The texts are joined with blanks exactly as column1 joins them, so the two strings compare
    // equal when the grid shows the model's result.
    for (const std::string& text : IndicatorTexts(model.indicators())) {
        joined << QString::fromStdString(text);
    }
    return joined.join(QLatin1Char(' '));
}

// Runs look on the modal window once the event loop of a modal showing runs; look is expected
// to close it. Nothing happens when no modal showing starts before the watch ends.
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(QWidget*)> look) : look_(std::move(look)) {
        // A zero interval makes the timeout fire on each pass of whichever event loop is running,
        // including the nested loop of exec(). The watch therefore keeps polling until a modal
        // widget becomes active.
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // The timer is stopped before look runs, so events processed inside look cannot
                // re-enter this handler. This keeps seen at most 1 for each watch.
                timer_.stop();
                ++seen_;
                look_(modal);
                // When look left the dialog open, it is closed here so that exec() returns and the
                // test goes on.
                if (modal->isVisible()) {
                    modal->close();
                }
            }
        });
        timer_.start();
    }
    int seen() const { return seen_; }

private:
    QTimer timer_;
    std::function<void(QWidget*)> look_;
    int seen_ = 0;
};

// A main window over a program folder of its own.
struct MainWindow {
    trendtest::TempFolder folder;
    // The form is declared after the folder, so it is destroyed before the temporary folder is,
    // because members are destroyed in reverse order.
    std::unique_ptr<TForm1> form;
    MainWindow() {
        std::filesystem::create_directories(folder.path() + "/program");
        // The form is built only after the program folder has been created.
        form = std::make_unique<TForm1>(
            QString::fromStdString(folder.path() + "/program/TrendViewer"));
    }
};

}  // namespace

// Qt Test runs each private slot as a test case, calls init before each one, and runs the _data
// slots to supply rows for the matching test.
class SecondaryWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The viewer's own font, which the form descriptions are sized for.
        QApplication::setFont(TrendViewerApplication::windowFont());
    }

    // Error reports become entries in errors_ instead of dialogs, so each test can count them.
    // Clearing the list first keeps the counts per test.
    void init() {
        errors_.clear();
        SetErrorBox([this](QWidget*, const QString& text) { errors_ << text; });
    }

    // An empty data set is used here, so the grid must show kZeros.
    void analysisWindowHasTheDescribedControlsAndGrid() {
        const TrendDataSet data;
        TTrendAnalisys window(nullptr, data, RegionalSettings::cLocale());
        Ui::TTrendAnalisys& f = window.form();
        QCOMPARE(window.windowTitle(), QStringLiteral("TrendAnalisys"));
        QCOMPARE(window.size(), QSize(687, 449));
        const struct {
            QWidget* control;
            QRect geometry;
            QString text;
        } controls[] = {
            {f.StaticText1, {47, 36, 51, 17}, QStringLiteral("Threshold")},
            {f.Edit1, {104, 32, 49, 21}, QStringLiteral("0.5")},
            {f.StaticText2, {47, 63, 33, 17}, QStringLiteral("Upper")},
            {f.Edit2, {104, 59, 49, 21}, QStringLiteral("100.0")},
            {f.StaticText3, {47, 90, 33, 17}, QStringLiteral("Lower")},
            {f.Edit3, {104, 86, 49, 21}, QStringLiteral("0.5")},
            {f.StaticText4, {47, 124, 41, 17}, QStringLiteral("Filter(s)")},
            {f.Edit4, {104, 120, 49, 21}, QStringLiteral("5")},
            {f.StringGrid1, {200, 32, 137, 377}, QString()},
            {f.Button1, {480, 248, 75, 25}, QStringLiteral("Button1")},
        };
        // A text that needs more room in the font in use than the design gave it widens its
        // control to the right.
        for (const auto& c : controls) {
            // Position and height match the design exactly, while width may only grow. A label
            // must also be at least as wide as its size hint, so its text is not clipped.
            QCOMPARE(c.control->pos(), c.geometry.topLeft());
            QCOMPARE(c.control->height(), c.geometry.height());
            QVERIFY(c.control->width() >= c.geometry.width());
            if (qobject_cast<QLabel*>(c.control) != nullptr) {
                QVERIFY(c.control->width() >= c.control->sizeHint().width());
            }
            QCOMPARE(c.control->property("text").toString(), c.text);
        }
        QCOMPARE(f.Edit1->width(), 49);
        QCOMPARE(f.StringGrid1->size(), QSize(137, 377));

        // Tab order among the controls that take the focus.
        QList<QWidget*> order;
        // This walks the circular focus chain from Edit1 back to Edit1 and keeps only widgets that
        // take Tab focus, which drops the labels.
        QWidget* next = f.Edit1;
        do {
            if (next->focusPolicy() & Qt::TabFocus) {
                order << next;
            }
            next = next->nextInFocusChain();
        } while (next != f.Edit1);
        QCOMPARE(order,
                 (QList<QWidget*>{f.Edit1, f.Edit2, f.Edit3, f.StringGrid1, f.Edit4, f.Button1}));

        QTableWidget* grid = f.StringGrid1;
        QCOMPARE(grid->rowCount(), 17);
        QCOMPARE(grid->columnCount(), 15);
        // Row 16 is the last row and column 14 the last column.
        QCOMPARE(grid->rowHeight(16), 20);
        QCOMPARE(grid->columnWidth(14), 64);
        QVERIFY(!grid->horizontalHeader()->isVisible() && !grid->verticalHeader()->isVisible());
        QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QStringList titles;
        for (int row = 0; row < 17; ++row) {
            const QTableWidgetItem* fixed = grid->item(row, 0);
            titles << fixed->text();
            QCOMPARE(fixed->background().color(), QColor(128, 0, 128));
            // The title column is painted purple and cannot be selected or edited.
            QVERIFY(!(fixed->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEditable)));
        }
        // Each title fits its cell: the column less its grid line and the text margins.
        const int margin =
            grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        for (const QString& title : titles) {
            QVERIFY2(grid->fontMetrics().horizontalAdvance(title) <= 64 - 1 - 2 * margin,
                     qPrintable(title));
        }
        QCOMPARE(titles.join(QLatin1Char(' ')),
                 QStringLiteral("Tag TSample VSample VS/TS(%) SPDVI DVI DVSP DVSPI DVSP5 DVSPI5 "
                                "SPR(%) DVSPR(%) DVSP5R(%) SPDVMAX DVMAX DVSPMAX DVSPMAX5"));
        // The value column's cell in the title row is painted purple as well.
        QCOMPARE(grid->item(0, 1)->background().color(), QColor(128, 0, 128));
        QCOMPARE(column1(window), kZeros);  // no points yet
    }

    void button1RecomputesAndAFailureLeavesTheGrid() {
        TrendDataSet data;
        addTrend(data);
        TTrendAnalisys window(nullptr, data, RegionalSettings::cLocale());
        Ui::TTrendAnalisys& f = window.form();
        window.show();
        // The window computes on opening, using the default texts of its edits.
        QCOMPARE(column1(window), expectedColumn1(data, {"0.5", "100.0", "0.5", "5"}));

        f.Edit4->setText(QStringLiteral("2"));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        // The numbers the model gives for kTrend with filter 2 and the other parameters at their
        // defaults.
        const QString filterTwo =
            QStringLiteral("10 9 90.00 2 6 3 6 2 4 22.22 33.33 22.22 59.50 1.00 1.00 1.00");
        QCOMPARE(column1(window), filterTwo);

        f.Edit1->setText(QStringLiteral("1.0"));
        // The letter O makes the text unreadable. The test expects one error naming the text, the
        // grid kept as it was, and the window still open.
        f.Edit2->setText(QStringLiteral("10O"));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].contains(QStringLiteral("10O")), qPrintable(errors_[0]));
        QCOMPARE(column1(window), filterTwo);
        QVERIFY(window.isVisible());

        f.Edit2->setText(QStringLiteral("100"));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        // Edit1 keeps the 1.0 typed before the failed click, and Edit4 still holds 2. The result
        // must differ from filterTwo so the recompute can be seen.
        const QString thresholdOne = expectedColumn1(data, {"1.0", "100", "0.5", "2"});
        QVERIFY(thresholdOne != filterTwo);
        QCOMPARE(column1(window), thresholdOne);
        QCOMPARE(errors_.size(), 1);
    }

    void ctrlShiftTOpensTheWindowModallyAndEachOpeningStartsAfresh() {
        MainWindow main;
        TForm1& form = *main.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QStringList thresholds;
        QStringList columns;
        // The look records what a fresh window shows, then changes the threshold and recomputes.
        // The second opening must still show 0.5, proving the change was not carried over.
        auto look = [&](QWidget* modal) {
            auto* window = qobject_cast<TTrendAnalisys*>(modal);
            QVERIFY(window != nullptr);
            QCOMPARE(window->parentWidget(), &form);
            QVERIFY(window->isModal());
            thresholds << window->form().Edit1->text();
            columns << column1(*window);
            window->form().Edit1->setText(QStringLiteral("1.0"));
            QTest::mouseClick(window->form().Button1, Qt::LeftButton);
        };
        {
            ModalWatch watch(look);
            // The key click returns only after the modal loop ends, so seen is already 1 on the
            // next line.
            QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(watch.seen(), 1);
        }
        QVERIFY(form.findChildren<TTrendAnalisys*>().isEmpty());  // destroyed on close
        {
            ModalWatch watch(look);
            // Button4 is hidden, but a programmatic click still opens the window.
            form.form().Button4->click();
            QCOMPARE(watch.seen(), 1);
        }
        QCOMPARE(thresholds, (QStringList{QStringLiteral("0.5"), QStringLiteral("0.5")}));
        QCOMPARE(columns, (QStringList{kZeros, kZeros}));  // nothing loaded yet
        QVERIFY(form.findChildren<TTrendAnalisys*>().isEmpty());
        QVERIFY(form.form().Button4->isHidden());
        QVERIFY(errors_.isEmpty());
    }

    void anOpeningThatFailsShowsOneErrorAndNoWindow_data() {
        QTest::addColumn<bool>("withoutSeries");
        QTest::newRow("one series with points") << false;
        QTest::newRow("no series at all") << true;
    }

    void anOpeningThatFailsShowsOneErrorAndNoWindow() {
        QFETCH(bool, withoutSeries);
        MainWindow main;
        TForm1& form = *main.form;
        TrendDataSet& data = form.state().data;
        if (withoutSeries) {
            data.RemoveAllSeries();
        } else {
            // A single row with one value, added to the form's own data.
            data.AddRow(45000.0, std::vector<double>{50.0}, std::vector<uint8_t>{0});
        }
        const size_t series = data.SeriesCount();
        ModalWatch watch([](QWidget*) {});
        form.Button4Click();
        // This gives the zero-interval timer a chance to run, so a modal window opened late would
        // still be counted.
        QCoreApplication::processEvents();
        QCOMPARE(watch.seen(), 0);
        QCOMPARE(errors_.size(), 1);
        // Both cases must produce exactly one error mentioning a series index. No window may open,
        // and the data set must be left unchanged.
        QVERIFY2(errors_[0].contains(QStringLiteral("series index")), qPrintable(errors_[0]));
        QVERIFY(form.findChildren<TTrendAnalisys*>().isEmpty());
        QCOMPARE(data.SeriesCount(), series);
        QCOMPARE(data.Count(), withoutSeries ? size_t{0} : size_t{1});
    }

    void noticeTextsFollowTheLanguage_data() {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Japanese")
            << true
            << QStringList{
                   QStringLiteral("このソフトウエアは使用者責任で実行してください"),
                   QStringLiteral("ソフト実行による結果については提供側は何ら責務を負いません"),
                   QStringLiteral("趣旨を理解した上で使用します"),
                   QStringLiteral("使用を中止します")};
        // Any language other than Japanese falls back to the English texts.
        QTest::newRow("any other")
            << false
            << QStringList{QStringLiteral("Please use this software at your own risk"),
                           QStringLiteral("Provider does not take any "
                                          "responsibility\nfor the results by "
                                          "running the software"),
                           QStringLiteral("Yes, I accept and continue to use."),
                           QStringLiteral("No, I don't use.")};
    }

    void noticeTextsFollowTheLanguage() {
        QFETCH(bool, japanese);
        QFETCH(QStringList, texts);
        TNoticeForm notice(japanese);
        Ui::TNoticeForm& f = notice.form();
        QCOMPARE((QStringList{f.Label1->text(), f.Label2->text(), f.CheckBox1->text(),
                              f.CheckBox2->text()}),
                 texts);
        QCOMPARE(notice.windowTitle(), QStringLiteral("Pre Caution!"));
        QCOMPARE(notice.size(), QSize(527, 338));
        // The notice stays hidden until exec(), and both boxes start unticked.
        QVERIFY(notice.isHidden());
        QVERIFY(!f.CheckBox1->isChecked() && !f.CheckBox2->isChecked());
        for (QWidget* box : {f.CheckBox1, f.CheckBox2}) {
            QCOMPARE(box->x(), 152);
            QVERIFY(box->width() >= std::max(189, box->sizeHint().width()));
        }
        const Qt::WindowFlags flags = notice.windowFlags();
        // There is no close button or system menu, so only the two boxes can end the dialog.
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
        QCOMPARE(f.Label1->font().pixelSize(), 19);
        QCOMPARE(f.Label2->font().pixelSize(), 15);
        QVERIFY(f.Label1->font().bold() && f.Label2->font().bold());
    }

    void noticeBoxesCloseItWithTheirResults_data() {
        QTest::addColumn<bool>("declinedBefore");  // CheckBox2 ticked before the click
        QTest::addColumn<bool>("clickDecline");    // the click goes to CheckBox2, else CheckBox1
        QTest::addColumn<int>("result");
        // The result is kResultOk exactly when CheckBox2 ends up ticked. For example, in "untick
        // decline" CheckBox2 starts ticked and is clicked off, which gives kResultCancel.
        QTest::newRow("accept") << false << false << int(TNoticeForm::kResultCancel);
        QTest::newRow("decline") << false << true << int(TNoticeForm::kResultOk);
        QTest::newRow("untick decline") << true << true << int(TNoticeForm::kResultCancel);
        QTest::newRow("accept while declined") << true << false << int(TNoticeForm::kResultOk);
    }

    void noticeBoxesCloseItWithTheirResults() {
        QFETCH(bool, declinedBefore);
        QFETCH(bool, clickDecline);
        QFETCH(int, result);
        TNoticeForm notice(false);
        Ui::TNoticeForm& f = notice.form();
        f.CheckBox2->setChecked(declinedBefore);
        QCheckBox* box = clickDecline ? f.CheckBox2 : f.CheckBox1;
        ModalWatch watch([&](QWidget* modal) {
            QCOMPARE(modal, &notice);
            // Escape must not close the notice.
            QTest::keyClick(modal, Qt::Key_Escape);
            QVERIFY(modal->isVisible());  // no way out but the boxes
            QTest::mouseClick(box, Qt::LeftButton);
        });
        // exec() blocks, and the watch's look runs inside its event loop.
        QCOMPARE(notice.exec(), result);
        QCOMPARE(watch.seen(), 1);
        QVERIFY(notice.isHidden());
        QCOMPARE(notice.result(), result);
        QCOMPARE(f.CheckBox2->isChecked(), declinedBefore != clickDecline);
        // CheckBox1 is ticked only when it was the box clicked.
        QCOMPARE(f.CheckBox1->isChecked(), !clickDecline);
    }

private:
    QStringList errors_;
};

QTEST_MAIN(SecondaryWindowsTest)
#include "SecondaryWindowsTest.moc"
