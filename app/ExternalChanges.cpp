// Changes made to the document's file by other programs while it is open.
#include "app/App.h"
#include "app/MainWindow.h"
#include "app/FailureReason.h"
#include "app/PathName.h"
#include "app/MessageText.h"
#include "app/RecentFiles.h"
#include "res/resource.h"

void App::noteFileState() {
    diskStamp.record(path);
    dismissedStamp.clear();
    noteRecentFile(*this, path);
}

void App::checkDiskChanges() {
    if (path[0] == 0) return;
    switch (diskStamp.check(path)) {
        case DiskStamp::Change::none:
            return;
        case DiskStamp::Change::gone: {
            modified = 1;
            updateTitle();
            std::u16string text = formatString(hInstance, IDS_FILE_GONE, fileNamePart(path));
            showStatusMessage(*this, text);
            return;
        }
        case DiskStamp::Change::changed:
            break;
    }
    // A change the user chose to keep the text over is not asked about again.
    if (!dismissedStamp.empty() && dismissedStamp.check(path) == DiskStamp::Change::none) return;
    std::u16string text =
        formatString(hInstance, modified ? IDS_FILE_CHANGED_MODIFIED : IDS_FILE_CHANGED, fileNamePart(path));
    WCHAR caption[32];
    if (LoadStringW(hInstance, IDS_APP_TITLE, caption, 32) <= 0) caption[0] = 0;
    UINT icon = modified ? MB_ICONWARNING : MB_ICONQUESTION;
    bool reload = MessageBoxW(hwndMain, text.c_str(), caption, MB_YESNO | icon) == IDYES;
    if (reload && loadDocument(readEncoding)) {
        modified = 0;
    } else {
        if (reload) {
            // The text stays as it was; the box says why the file could not be read.
            std::u16string failed = formatString(hInstance, IDS_READ_FAILED, nullptr);
            failed += u'\n';
            failed += formatString(hInstance, failureReasonString(fileError, false), nullptr);
            failed += u'\n';
            failed += readablePath(path);
            MessageBoxW(hwndMain, failed.c_str(), nullptr, MB_OK);
        }
        // The text stays and no longer matches the file.
        modified = 1;
        dismissedStamp.record(path);
    }
    updateTitle();
}

bool App::confirmSaveOverChanged() {
    if (path[0] == 0 || diskStamp.check(path) != DiskStamp::Change::changed) return true;
    std::u16string text = formatString(hInstance, IDS_SAVE_OVER_CHANGED, fileNamePart(path));
    WCHAR caption[32];
    if (LoadStringW(hInstance, IDS_APP_TITLE, caption, 32) <= 0) caption[0] = 0;
    return MessageBoxW(hwndMain, text.c_str(), caption, MB_YESNO | MB_ICONWARNING) == IDYES;
}
