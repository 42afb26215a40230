// The program: one running copy per user and display (a later start hands its files over), its
// windows, and the event loop.
#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "shell/Application.h"
#include "shell/ColorScheme.h"
#include "shell/EditorSettings.h"
#include "shell/SettingsDialog.h"
#include "shell/SingleInstance.h"
#include "shell/StartOptions.h"
#include "shell/StartupActivation.h"
#include "storage/CommandLine.h"
#include "storage/PathName.h"
#include "storage/StateFile.h"
#include "storage/StateMigration.h"

namespace {

// An argument as the terminal may print it: its control characters as pictures (storage/PathName.h).
std::string shown(const std::string& argument) {
    return QString::fromStdU16String(readablePath(argument)).toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's X11 client takes DESKTOP_STARTUP_ID out of the environment as it starts.
    const std::string token = startupToken();
    // --help and --version answer without a display (Qt's options are still in argv here, and are
    // neither of these).
    const StartOptions early = parseStartOptions(argc - 1, argv + 1);
    if (early.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (early.version) {
        std::printf("pennaro %s\n", PENNARO_VERSION);
        return 0;
    }
    QApplication qt(argc, argv);
    QApplication::setApplicationName("pennaro");
    QApplication::setDesktopFileName("pennaro");
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addFile(QString(":/icons/pennaro-%1.png").arg(size));
    QApplication::setWindowIcon(icon);

    // Qt has taken its own options out of argv by now.
    const StartOptions options = parseStartOptions(argc - 1, argv + 1);
    if (!options.refused.empty()) {
        std::fprintf(stderr, "pennaro: unknown option %s\n%s", shown(options.refused).c_str(), usageText());
        return 2;
    }
    HandOver request;
    request.files = absoluteFiles(options.files);
    request.newWindow = options.newWindow;
    request.activationToken = token;
    SingleInstance instance;
    switch (instance.claim(request)) {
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
    app.start(request.files);
    const int status = QApplication::exec();
    setProgramColorScheme(nullptr);
    return status;
}
