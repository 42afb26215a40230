// Stands in for the optional file dialog library: its dialogs choose the path in PENNARO_TEST_DIALOG_CHOICE
// (ASCII) and count their calls in PENNARO_TEST_DIALOG_CALLS.
#include <cstdio>
#include <cstdlib>

#include "platform/ui/filedialog.h"

namespace {

BOOL choose(OPENFILENAMEW* ofn, const char* which) {
    const char* calls = std::getenv("PENNARO_TEST_DIALOG_CALLS");
    if (calls) {
        if (FILE* f = std::fopen(calls, "ab")) {
            std::fprintf(f, "%s %lu\n", which, static_cast<unsigned long>(ofn->nMaxFile));
            std::fclose(f);
        }
    }
    const char* choice = std::getenv("PENNARO_TEST_DIALOG_CHOICE");
    if (!choice || !*choice || !ofn->lpstrFile) return FALSE;
    DWORD n = 0;
    for (; choice[n] && n + 1 < ofn->nMaxFile; ++n) ofn->lpstrFile[n] = static_cast<WCHAR>(choice[n]);
    ofn->lpstrFile[n] = 0;
    return TRUE;
}

}  // namespace

extern "C" BOOL gsGetOpenFileName(OPENFILENAMEW* ofn) { return choose(ofn, "open"); }
extern "C" BOOL gsGetSaveFileName(OPENFILENAMEW* ofn) { return choose(ofn, "save"); }
