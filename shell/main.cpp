// The program: one running copy per user and display (a later start hands its files over), its
// windows, and the event loop.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "shell/Application.h"
#include "shell/ColorScheme.h"
#include "shell/EditorSettings.h"
#include "shell/SettingsDialog.h"
#include "shell/SingleInstance.h"
#include "storage/CommandLine.h"
#include "storage/StateFile.h"
#include "storage/StateMigration.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName("pennaro");
    QApplication::setDesktopFileName("pennaro");
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addFile(QString(":/icons/pennaro-%1.png").arg(size));
    QApplication::setWindowIcon(icon);

    // Qt has taken its own options out of argv by now.
    std::vector<std::string> files = absoluteFiles(argumentFiles(argc - 1, argv + 1));
    bool newWindow = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--new-window") == 0) newWindow = true;
    // The running copy opens a window of its own for what follows the mark.
    std::vector<std::string> handed = files;
    if (newWindow) handed.insert(handed.begin(), Application::newWindowMark());
    SingleInstance instance;
    switch (instance.claim(handed)) {
        case SingleInstance::Claim::Serving: break;
        case SingleInstance::Claim::HandedOver:
            for (const std::string& f : instance.failures()) std::fprintf(stderr, "%s\n", f.c_str());
            return instance.failures().empty() ? 0 : 1;
        case SingleInstance::Claim::Failed:
            for (const std::string& f : instance.failures()) std::fprintf(stderr, "pennaro: %s\n", f.c_str());
            std::fprintf(stderr, "pennaro: cannot make sure only one copy runs; not starting\n");
            return 1;
    }
    // The history moves out of the settings' folder once.
    migrateOldState(StateFile::oldPath(), StateFile::defaultPath(), StateFile::settingsPath());
    ColorScheme scheme;
    scheme.setChoice(schemeFromName(readEditorSettings(settingsFile()).colorScheme));
    setProgramColorScheme(&scheme);
    Application app(&instance);
    app.start(files);
    const int status = QApplication::exec();
    setProgramColorScheme(nullptr);
    return status;
}
