// The program: one running copy per user and display (a later start hands its files over), its
// windows, and the event loop.
#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "shell/Application.h"
#include "shell/SingleInstance.h"
#include "storage/CommandLine.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName("pennaro");
    QApplication::setDesktopFileName("pennaro");
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addFile(QString(":/icons/pennaro-%1.png").arg(size));
    QApplication::setWindowIcon(icon);

    // Qt has taken its own options out of argv by now.
    const std::vector<std::string> files = absoluteFiles(argumentFiles(argc - 1, argv + 1));
    SingleInstance instance;
    switch (instance.claim(files)) {
        case SingleInstance::Claim::Serving: break;
        case SingleInstance::Claim::HandedOver:
            for (const std::string& f : instance.failures()) std::fprintf(stderr, "%s\n", f.c_str());
            return instance.failures().empty() ? 0 : 1;
        case SingleInstance::Claim::Failed:
            for (const std::string& f : instance.failures()) std::fprintf(stderr, "pennaro: %s\n", f.c_str());
            std::fprintf(stderr, "pennaro: cannot make sure only one copy runs; not starting\n");
            return 1;
    }
    Application app(&instance);
    app.start(files);
    return QApplication::exec();
}
