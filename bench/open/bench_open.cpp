// Times opening the same Japanese text as a UTF-8 file and as a Shift-JIS file through the editor's
// own load (encoding detection included), and prints the ratio of the two.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/App.h"
#include "app/Startup.h"
#include "textfile/Cp932.h"
#include "textfile/Utf8.h"
#include "platform/ui/ui.h"
#include "res/Resources.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The code page 932 form of UTF-8 text, line by line.
std::string toSjis(const std::string& utf8) {
    std::u16string text = utf8ToUtf16(utf8);
    std::string out(text.size() * 2, '\0');
    int n = cp932::fromUtf16(text.data(), static_cast<int>(text.size()), out.data(),
                                static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(static_cast<size_t>(n > 0 ? n : 0));
    return out;
}

double timeOpen(App& app, const std::string& path) {
    std::u16string wide = utf8ToUtf16(path);
    std::copy(wide.begin(), wide.end(), app.path);
    app.path[wide.size()] = 0;
    Clock::time_point start = Clock::now();
    bool loaded = app.loadDocument(ENC_DETECT);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!loaded) std::printf("could not open %s\n", path.c_str());
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    platformInitialize(argc, argv);
    registerPennaroResources();
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 100.0;
    const std::string folder = argc > 2 ? argv[2] : ".";

    // The prose repeated up to the size in UTF-8; the same text in Shift-JIS.
    const std::string prose = readAll(PENNARO_PROSE);
    if (prose.empty()) return 1;
    std::string utf8;
    const size_t size = static_cast<size_t>(megabytes * 1e6);
    utf8.reserve(size + prose.size());
    while (utf8.size() < size) utf8 += prose;
    const std::string sjis = toSjis(utf8);
    const std::string utf8Path = folder + "/open-utf8.txt", sjisPath = folder + "/open-sjis.txt";
    writeAll(utf8Path, utf8);
    writeAll(sjisPath, sjis);

    App app;
    if (!initInstance(app, GetModuleHandleW(nullptr), u"", SW_HIDE)) return 1;
    timeOpen(app, sjisPath);  // warms the page cache and the allocator alike for both
    double sjisSeconds = timeOpen(app, sjisPath);
    const int32_t lines = app.view.lineCount;
    double utf8Seconds = timeOpen(app, utf8Path);
    std::printf("open_sjis  %7.3f s  bytes=%zu lines=%d\n", sjisSeconds, sjis.size(), lines);
    std::printf("open_utf8  %7.3f s  bytes=%zu lines=%d\n", utf8Seconds, utf8.size(), app.view.lineCount);
    std::printf("ratio=%.2f\n", utf8Seconds / sjisSeconds);
    DestroyWindow(app.hwndMain);
    if (app.hPopupMenu) DestroyMenu(app.hPopupMenu);
    std::remove(utf8Path.c_str());
    std::remove(sjisPath.c_str());
    return 0;
}
