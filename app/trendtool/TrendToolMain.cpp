// trendtool: the trend engine on the command line.
#include <signal.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "MessageText.h"
#include "ToolOptions.h"
#include "TrendToolCommands.h"

namespace trendtool {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"export", "write the loaded trend as a summary file or as tab-separated text",
         kExportUsage, RunExport},
        {"info", "describe the loaded trend: device, time range, rows, columns", kInfoUsage,
         RunInfo},
        {"analyze", "compute the trend analysis indicators of the first two columns", kAnalyzeUsage,
         RunAnalyze},
#ifdef TRENDTOOL_PLOT
        {"plot", "draw the loaded trend's chart, as the viewer shows it, into a PNG or PDF file",
         kPlotUsage, RunPlot},
#endif
        {"version", "print the file version of a program file", kVersionUsage, RunVersion},
    };
    return commands;
}

void PrintError(const std::string& message) {
    std::fprintf(stderr, "trendtool: %s\n", trend::EscapedText(message).c_str());
}

namespace {

bool standardOutputFailureReported = false;

// SIGINT, SIGTERM and SIGHUP end the tool as they would, but first remove the temporary file
// of an output being written: the target stays as it was, and nothing is left beside it.
extern "C" void endOnSignal(int signal) {
    trend::RemoveTemporaryFileOnSignal();
    // The default action was restored on entry (SA_RESETHAND); the signal, blocked while this
    // runs, ends the process once it returns, as if no handler had been there.
    ::raise(signal);
}

void removeTemporaryFileOnSignals() {
    struct sigaction action {};
    action.sa_handler = endOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before {};
        // A signal ignored by whoever started the tool (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

void ReportStandardOutputFailure(int error) {
    PrintError(std::string("cannot write to standard output: ") +
               (error != 0 ? std::strerror(error) : "a write failed"));
    standardOutputFailureReported = true;
}

namespace {

void printHelp() {
    std::printf(
        "usage: trendtool COMMAND [options] ...\n"
        "\n"
        "Reads the trend files of the HART data-source application as TrendViewer does.\n"
        "\n"
        "commands:\n");
    for (const Command& command : Commands()) {
        std::printf("  %-9s %s\n", command.name, command.summary);
    }
    std::printf(
        "\n"
        "'trendtool COMMAND --help' describes a command's options. Texts of the files that are\n"
        "not valid UTF-8 are read in the code page, and summaries are written in it:\n"
        "--codepage=932|1252|utf-8, else TRENDVIEWER_CODEPAGE, else 932 where the language\n"
        "(the first of LC_ALL, LC_CTYPE and LANG that is set) begins with \"ja\", else 1252.\n"
        "Exit status: 0 done, 1 a file could not be read or written, 2 nothing loaded,\n"
        "64 usage error.\n");
}

int runCommand(const std::string& name, const std::vector<std::string>& args) {
    for (const Command& command : Commands()) {
        if (name != command.name) {
            continue;
        }
        try {
            return command.run(args);
        } catch (const UsageError& error) {
            std::fprintf(stderr, "trendtool %s: %s\n\n%s", command.name,
                         trend::EscapedText(error.what()).c_str(), command.usage);
            return kExitUsage;
        } catch (const std::bad_alloc&) {
            PrintError(std::string(command.name) + ": not enough memory");
            return kExitLoadFailed;
        } catch (const std::exception& error) {
            PrintError(std::string(command.name) + ": " + error.what());
            return kExitLoadFailed;
        }
    }
#ifndef TRENDTOOL_PLOT
    if (name == "plot") {
        PrintError("plot: this trendtool was built without the chart (TREND_BUILD_UI=OFF)");
        return kExitUsage;
    }
#endif
    PrintError("unknown command '" + name + "'");
    std::fprintf(stderr, "\n");
    printHelp();
    return kExitUsage;
}

// What was printed must have reached standard output: a full disk is an error of the command
// (a closed pipe ends the process quietly by its signal before this, as any filter does).
int checkStandardOutput(int status) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        if (errno == EPIPE) {
            return status;
        }
        if (!standardOutputFailureReported) {
            ReportStandardOutputFailure(errno);
        }
        return status == kExitOk ? kExitLoadFailed : status;
    }
    return status;
}

}  // namespace
}  // namespace trendtool

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    using namespace trendtool;
    removeTemporaryFileOnSignals();
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        printHelp();
        return checkStandardOutput(argc < 2 ? kExitUsage : kExitOk);
    }
    try {
        const std::string name = argv[1];
        const std::vector<std::string> args(argv + 2, argv + argc);
        return checkStandardOutput(runCommand(name, args));
    } catch (...) {
        PrintError("an unexpected failure ended the command");
        return kExitLoadFailed;
    }
}
