// TrendViewer: the trend viewer's window.
#include <QFileInfo>
#include <QScreen>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CloseOnSignals.h"
#include "ErrorBox.h"
#include "MainUnit1.h"
#include "MessageText.h"
#include "Notice.h"
#include "QtText.h"
#include "TextCodec.h"
#include "TrendViewerApplication.h"
#include "Versionunit.h"
#include "ViewerCommandLine.h"

namespace {

constexpr int kUsageError = 64;

// The running program file as the system names it (its bytes), or as Qt reads it where the
// system does not say.
QString programFilePath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return QCoreApplication::applicationFilePath();
    }
    return trend::pathToQ(program.native());
}

// --help and --version need no display, so they are answered before the window toolkit starts,
// and so is a TRENDVIEWER_CODEPAGE that names no code page. Returns the exit status, or -1 to go
// on.
int answerWithoutWindow(int argc, char** argv) {
    const trend::ViewerCommandLine line =
        trend::ViewerCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (line.action == trend::ViewerCommandLine::Action::Help) {
        std::fputs(trend::ViewerUsageText("TrendViewer").c_str(), stdout);
        return 0;
    }
    if (line.action == trend::ViewerCommandLine::Action::Version) {
        std::error_code error;
        const std::filesystem::path program =
            std::filesystem::read_symlink("/proc/self/exe", error);
        std::printf("TrendViewer %s\n", trend::FileVersionText(program.string()).c_str());
        return 0;
    }
    try {
        trend::TextCodec::system();
    } catch (const trend::UnknownCodePage& error) {
        std::fprintf(stderr, "TrendViewer: %s\n", trend::EscapedText(error.what()).c_str());
        return kUsageError;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = answerWithoutWindow(argc, argv); status >= 0) {
        return status;
    }
    trend::TrendViewerApplication app(argc, argv);
    const QString programFile = programFilePath();
    app.setApplicationName(QFileInfo(programFile).completeBaseName());
    // The toolkit has taken its own options out of argv by now; a file name keeps its bytes.
    const trend::ViewerCommandLine line =
        trend::ViewerCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (line.action == trend::ViewerCommandLine::Action::UsageError) {
        std::fprintf(stderr, "TrendViewer: %s\n\n%s", trend::EscapedText(line.message).c_str(),
                     trend::ViewerUsageText("TrendViewer").c_str());
        return kUsageError;
    }
    try {
        trend::TForm1 form(programFile);
        const trend::CloseOnSignals closeOnSignals(&form);
        // The usage notice is created hidden and kept until the end; nothing shows it.
        trend::TNoticeForm notice;
        form.resize(873, 701);
        if (QScreen* screen = form.screen()) {
            form.move(screen->availableGeometry().center() - form.rect().center());
        }
        form.show();
        if (!line.file.empty()) {
            // Read once the window is up, as a click on "ReadFile" would.
            QMetaObject::invokeMethod(
                &form, [&form, file = line.file] { form.openFileFromDesktop(file); },
                Qt::QueuedConnection);
        }
        return app.exec();
    } catch (const std::exception& error) {
        trend::ShowErrorBox(nullptr, QString::fromUtf8(error.what()));
        return 1;
    }
}
