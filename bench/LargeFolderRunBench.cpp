// trend_bench_large_folder: a consecutive run through the window (a click on "ReadFile" with
// "consecutive mode", the window refreshed after every file) over 2,000 files of a folder of
// 100,000 trend files, against the same over 2,000 files in folders of 100, measured in one
// run. The cost a file should not grow with the folder.
//   trend_bench_large_folder [FILES_IN_LARGE_FOLDER]   (QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchTiming.h"
#include "MainUnit1.h"
#include "ui_MainUnit1.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRunFiles = 2000;
constexpr int kRowsAFile = 2;

void writeTrendFile(const fs::path& path, int index) {
    char rows[160];
    const int day = 1 + index % 28;
    std::snprintf(rows, sizeof rows, "2021/03/%02d 08:15:00,1.5\r\n2021/03/%02d 08:16:00,2.5\r\n",
                  day, day);
    std::ofstream(path, std::ios::binary)
        << "Trend data\r\nrecorded\r\nDEV 2021/03/01 08:15:00\r\nDate Time,PV\r\n"
        << rows;
}

// The device's first folder opened and its first file selected, consecutive mode on, the row
// limit at kRunFiles files; the seconds a file of the run takes.
double secondsAFile(QApplication& app, const fs::path& root, const fs::path& program) {
    trend::TForm1 form(QString::fromStdString((program / "TrendViewer").string()));
    Ui::TForm1& f = form.form();
    form.resize(873, 701);
    form.show();
    app.processEvents();
    f.ComboBox1->setEditText(QString::fromStdString(root.string()));
    f.ListBox1->setCurrentRow(0);
    form.ListBox1DblClick();
    f.ListBox2->setCurrentRow(0);
    form.ListBox2DblClick();
    f.ListBox2->setCurrentRow(0);
    f.CheckBox3->setChecked(true);
    f.Edit2->setText(QStringLiteral("0"));
    f.Edit3->setText(QString::number(kRunFiles * kRowsAFile));
    app.processEvents();
    const auto start = Clock::now();
    form.Button1Click(f.Button1);
    const double seconds = benchtiming::SecondsSince(start);
    const double files = static_cast<double>(form.state().data.Count()) / kRowsAFile;
    form.close();
    return seconds / files;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int largeFolder = argc > 1 ? std::atoi(argv[1]) : 100000;
    const fs::path work = fs::temp_directory_path() / "trend-bench-large-folder";
    fs::remove_all(work);
    const fs::path large = work / "large";
    const fs::path small = work / "small";
    fs::create_directories(large / "DEV" / "D1");
    for (int i = 0; i < largeFolder; ++i) {
        writeTrendFile(large / "DEV" / "D1" / ("DEV_Trend_" + std::to_string(100000 + i) + ".csv"),
                       i);
    }
    for (int i = 0; i < kRunFiles + 100; ++i) {
        const fs::path folder = small / "DEV" / ("D" + std::to_string(1000 + i / 100));
        fs::create_directories(folder);
        writeTrendFile(folder / ("DEV_Trend_" + std::to_string(100000 + i) + ".csv"), i);
    }
    fs::create_directories(work / "program");
    double smallBest = 1e30;
    double largeBest = 1e30;
    for (int run = 0; run < 3; ++run) {
        smallBest = std::min(smallBest, secondsAFile(app, small, work / "program"));
        largeBest = std::min(largeBest, secondsAFile(app, large, work / "program"));
    }
    std::printf("folders of 100 files          %.3f ms a file\n", smallBest * 1000);
    std::printf("a folder of %d files      %.3f ms a file   ratio %.2f  (goal <= 1.5)\n",
                largeFolder, largeBest * 1000, largeBest / smallBest);
    fs::remove_all(work);
    return largeBest / smallBest <= 1.5 ? 0 : 1;
}
