#include "ChartPicture.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QScrollBar>
#include <cstdio>
#include <string>

#include "ChartVectorPicture.h"
#include "QtText.h"
#include "TrendChart.h"
#include "TrendErrors.h"
#include "TrendPlot.h"
#include "TrendViewerApplication.h"

namespace trendtool {
namespace {

// The toolkit's own options: a picture is drawn the same with or without a display, so the
// offscreen platform is taken whatever QT_QPA_PLATFORM says.
int gArgc = 3;
char gProgram[] = "trendtool";
char gPlatformOption[] = "-platform";
char gPlatform[] = "offscreen";
char* gArgv[] = {gProgram, gPlatformOption, gPlatform, nullptr};

QByteArray pngBytes(TrendChart& chart) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The plot widget with the labels over it, as the screen shows it.
    const QPixmap picture = chart.plot()->grab();
    if (picture.isNull() || !picture.save(&buffer, "PNG")) {
        throw trend::WriteError("cannot draw a picture of " +
                                std::to_string(chart.plot()->width()) + " x " +
                                std::to_string(chart.plot()->height()) + " pixels");
    }
    return bytes;
}

}  // namespace

std::string DrawChartPicture(const trend::TrendViewState& state,
                             const trend::RegionalSettings& regional, PictureFormat format,
                             int width, int height) {
    // The toolkit's notes about the missing display and runtime folder mean nothing to a script
    // that only wants the picture; its errors still reach standard error.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtCriticalMsg || type == QtFatalMsg) {
                std::fprintf(stderr, "trendtool: %s\n", message.toLocal8Bit().constData());
            }
        });
    struct RestoreHandler {
        QtMessageHandler handler;
        ~RestoreHandler() { qInstallMessageHandler(handler); }
    } restore{previous};
    QApplication app(gArgc, gArgv);
    QApplication::setFont(trend::TrendViewerApplication::windowFont());
    TrendChart chart;
    chart.setRegional(regional);
    // The picture is the plot alone, without the scroll bars beside and below it.
    chart.resize(width + chart.ScrollBar2()->sizeHint().width(),
                 height + chart.ScrollBar1()->sizeHint().height());
    // A small picture squeezes the plot's layout and the scroll bars rather than grow.
    chart.plot()->setMinimumSize(1, 1);
    chart.ScrollBar1()->setMinimumWidth(1);
    chart.ScrollBar2()->setMinimumHeight(1);
    chart.show();
    QCoreApplication::processEvents();
    chart.showState(state);
    chart.plot()->replot(QCustomPlot::rpImmediateRefresh);
    const QByteArray bytes = format == PictureFormat::Png
                                 ? pngBytes(chart)
                                 : trend::ChartVectorPicture(chart, trend::VectorFormat::Pdf);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace trendtool
