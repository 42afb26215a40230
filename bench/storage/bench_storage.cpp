// Opening a large file into a Document through DocumentLoader, all on one thread and decoded
// alongside (a worker decodes while the caller's thread fills the Document), against iconv
// decoding the same bytes; and saving it through DocumentSaver.
//
// Usage: bench_storage UTF8_FILE SJIS_FILE RUNS   (the files made by bench/storage.sh)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "bench/common/sample_text.h"
#include "document/Document.h"
#include "storage/DocumentLoader.h"
#include "storage/DocumentSaver.h"

namespace {

// The best of `runs` loads of `path`; false when one failed.
bool bestLoad(const std::string& path, unsigned threads, int runs, double& best, Document& doc) {
    best = 1e9;
    for (int i = 0; i < runs; ++i) {
        Document fresh;
        DocumentLoader loader(path);
        loader.setThreads(threads);
        const auto start = bench::Clock::now();
        if (!loader.read(fresh).ok()) return false;
        best = std::min(best, bench::since(start));
        if (i + 1 == runs) DocumentLoader::finish(doc, fresh);
    }
    return true;
}

double bestIconv(const std::string& path, const char* from, int runs) {
    double best = 1e9;
    const std::string command = std::string("iconv -f ") + from + " -t UTF-16LE '" + path + "' > /dev/null";
    for (int i = 0; i < runs; ++i) {
        const auto start = bench::Clock::now();
        if (std::system(command.c_str()) != 0) return 0;
        best = std::min(best, bench::since(start));
    }
    return best;
}

long long sizeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_storage UTF8_FILE SJIS_FILE RUNS\n");
        return 2;
    }
    const std::string utf8 = argv[1], sjisPath = argv[2];
    const int runs = std::max(1, std::atoi(argv[3]));
    std::printf("files: %lld bytes of UTF-8, %lld of Shift-JIS; best of %d runs; %u cores\n", sizeOf(utf8),
                sizeOf(sjisPath), runs, std::thread::hardware_concurrency());
    Document doc;
    double one = 0, alongside = 0, sjis = 0;
    if (!bestLoad(utf8, 1, runs, one, doc) || !bestLoad(utf8, 0, runs, alongside, doc)) return 1;
    const double iconvUtf8 = bestIconv(utf8, "UTF-8", runs);
    std::printf("open_utf8_one_thread  %.3f s  iconv=%.3f s  ratio=%.2f\n", one, iconvUtf8, one / iconvUtf8);
    std::printf("open_utf8_alongside   %.3f s  iconv=%.3f s  ratio=%.2f\n", alongside, iconvUtf8,
                alongside / iconvUtf8);
    if (!bestLoad(sjisPath, 0, runs, sjis, doc)) return 1;
    const double iconvSjis = bestIconv(sjisPath, "CP932", runs);
    std::printf("open_sjis_alongside   %.3f s  iconv=%.3f s  ratio=%.2f\n", sjis, iconvSjis, sjis / iconvSjis);
    // Saving the Shift-JIS text back as Shift-JIS, to a new file (a replacement).
    DocumentFile file;
    const std::string copy = sjisPath + ".saved";
    double save = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = bench::Clock::now();
        if (!DocumentSaver(doc, file).save(copy, SaveOptions{}).ok()) return 1;
        save = std::min(save, bench::since(start));
    }
    std::printf("save_sjis             %.3f s  lines=%lld\n", save, static_cast<long long>(doc.lineCount()));
    std::remove(copy.c_str());
    return 0;
}
