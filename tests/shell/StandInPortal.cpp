// A stand-in for the freedesktop settings portal, for the tests on a private session bus: owns
// org.freedesktop.portal.Desktop, answers org.freedesktop.appearance color-scheme with the value
// given on its command line ("none": it has no such setting), and when told SetColorScheme(u)
// takes that value and emits SettingChanged. With --old it knows only Read, as version 1 did.
//   stand_in_portal VALUE [--old]
#include <QCoreApplication>
#include <QDBusConnection>
#include <cstdio>

#include "StandInSettings.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return 2;
    bool ok = false;
    const uint value = args[1].toUInt(&ok);
    Settings settings(ok, value, args.contains(QStringLiteral("--old")));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &settings,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "stand_in_portal: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    return app.exec();
}
