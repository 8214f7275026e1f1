// trend_bench_click_to_paint: from the click on "ReadFile" to the first complete paint of the
// chart for that file, against the loader alone on the same file, measured in one run.
//   trend_bench_click_to_paint FILE [REPEAT]      (QT_QPA_PLATFORM=offscreen without a display)
#include <QApplication>
#include <QPushButton>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "BenchTiming.h"
#include "MainUnit1.h"
#include "PlatformPath.h"
#include "TrendChart.h"
#include "TrendFileReader.h"
#include "ui_MainUnit1.h"

using Clock = std::chrono::steady_clock;
using benchtiming::SecondsSince;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: trend_bench_click_to_paint FILE [REPEAT]\n");
        // Exit status 64 for a missing FILE, the value sysexits gives a usage error.
        return 64;
    }
    const std::filesystem::path file = std::filesystem::absolute(argv[1]);
    const int repeat = argc > 2 ? std::atoi(argv[2]) : 3;
    // The window's program path lies in a temporary folder created here; only the folder is made,
    // no program file is put in it.
    const std::filesystem::path program =
        std::filesystem::temp_directory_path() / "trend-bench-program";
    std::filesystem::create_directories(program);

    double loaderBest = 1e30;
    double clickBest = 1e30;
    for (int run = 0; run < repeat; ++run) {
        {
            trend::TrendDataSet data;
            trend::TrendFileReader reader(data);
            trend::SingleFileHooks hooks(file.string());
            const auto start = Clock::now();
            reader.load({.mode = trend::LoadMode::Read}, hooks);
            loaderBest = std::min(loaderBest, SecondsSince(start));
        }
        trend::TForm1 form(QString::fromStdString((program / "TrendViewer").string()));
        form.resize(873, 701);
        form.show();
        app.processEvents();
        // Points the browser at FILE's folder with FILE as its only entry, selected, as after the
        // user walked down to it.
        trend::FolderBrowser& browser = form.browser();
        browser.FDataFolder = file.parent_path().string();
        browser.entryList.Assign({file.filename().string()});
        browser.entryList.setItemIndex(0);
        form.mirrorBrowser();
        bool painted = false;
        // Any replot of the chart's plot sets painted; each run builds a new window, so the
        // connection and the flag are new each time.
        QObject::connect(form.chart().plot(), &QCustomPlot::afterReplot, [&] { painted = true; });
        const auto start = Clock::now();
        form.Button1Click(form.form().Button1);
        // Spins the event loop until a replot has happened and rows are loaded, so the time ends
        // at a paint and not when the click handler returns.
        while (!painted || form.state().data.Count() == 0) {
            app.processEvents(QEventLoop::AllEvents);
        }
        clickBest = std::min(clickBest, SecondsSince(start));
    }
    std::printf("loader alone            %.3f s\n", loaderBest);
    // The ratio is what the window adds to the load alone; for example, 1.2 s against a 1.0 s load
    // prints 1.20.
    std::printf("click to first paint    %.3f s   ratio %.2f  (goal <= 1.3)\n", clickBest,
                clickBest / loaderBest);
    return 0;
}
