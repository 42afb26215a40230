// Opens one file in the program's main window, as File → Open does (encoding detected, the load on
// its worker threads, the progress in the status bar), and times it until the editor has painted the
// first screen of the text; then prints the resident memory at the peak and before the open.
//
// Usage: bench_open FILE   (one open per process, so that the peak is this file's)
#include <QApplication>
#include <QString>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "bench/common/editor_support.h"
#include "shell/MainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_open FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "bench_open: cannot read %s\n", path.c_str());
        return 1;
    }
    MainWindow window;
    window.resize(800, 760);
    window.show();
    QApplication::processEvents();
    bench::PaintCounter painted(window.editor()->viewport());
    const long long before = bench::statusBytes("VmRSS:");

    const auto start = bench::Clock::now();
    QString failure;
    if (!window.openFile(path, ENC_DETECT, &failure)) {
        std::fprintf(stderr, "bench_open: %s\n", failure.toLocal8Bit().constData());
        return 1;
    }
    const int paintsBefore = painted.paints;
    bench::waitForPaint(painted, paintsBefore);
    const double seconds = bench::since(start);
    const long long peak = bench::statusBytes("VmHWM:");
    const long long size = st.st_size;
    std::printf("seconds=%.3f bytes=%lld lines=%lld peak_rss=%lld rss_before=%lld peak_per_byte=%.2f painted=%s\n",
                seconds, size, static_cast<long long>(window.editor()->document().lineCount()), peak, before,
                size ? static_cast<double>(peak) / static_cast<double>(size) : 0.0,
                painted.paints > paintsBefore ? "yes" : "no");
    return 0;
}
