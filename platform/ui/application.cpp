// The Qt application behind the window layer, and the system-wide odds and ends.
#include <QApplication>
#include <QCursor>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QTranslator>

#include "platform/ui/gdi.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/internal/widgets.h"
#include "platform/ui/internal/window_object.h"

namespace {
int gArgc = 1;
char gProgramName[] = "pennaro";
char* gDefaultArgv[] = {gProgramName, nullptr};
char** gArgv = gDefaultArgv;

// Counts the events being delivered, so that the widgets of a window destroyed from inside some
// widget's event handler (a button's click, a menu's action) are deleted only once it has returned.
class LayerApplication : public QApplication {
public:
    LayerApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override {
        ++uilayer::eventDepth;
        bool result = QApplication::notify(receiver, event);
        --uilayer::eventDepth;
        return result;
    }
};

void createApplication() {
    if (QCoreApplication::instance()) return;
    QApplication* app = new LayerApplication(gArgc, gArgv);
    app->setQuitOnLastWindowClosed(false);
    // The toolkit's own texts (the file dialogs' labels and prompts) are Japanese like the editor's;
    // without the translation they stay in English.
    auto* translator = new QTranslator(app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app->installTranslator(translator);
}
}  // namespace

void platformInitialize(int argc, char** argv) {
    if (QCoreApplication::instance()) return;
    if (argc > 0 && argv && argv[0]) {
        gArgc = argc;
        gArgv = argv;
    }
    createApplication();
}

void InitCommonControls() {}

namespace uilayer {
void ensureApplication() { createApplication(); }
}  // namespace uilayer

int GetSystemMetrics(int index) {
    uilayer::ensureApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect full = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    QRect available = screen ? screen->availableGeometry() : full;
    int scrollExtent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    switch (index) {
    case SM_CXSCREEN: return full.width();
    case SM_CYSCREEN: return full.height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return scrollExtent;
    case SM_CYCAPTION:
    case SM_CYMENU: return 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXFULLSCREEN: return available.width();
    case SM_CYFULLSCREEN: return available.height();
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}

BOOL MessageBeep(UINT) {
    uilayer::ensureApplication();
    QApplication::beep();
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    uilayer::ensureApplication();
    QPoint p = QCursor::pos();
    point->x = p.x();
    point->y = p.y();
    return TRUE;
}
