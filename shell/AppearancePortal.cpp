#include "shell/AppearancePortal.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings = QStringLiteral("org.freedesktop.portal.Settings");
const QString group = QStringLiteral("org.freedesktop.appearance");
const QString key = QStringLiteral("color-scheme");
// A portal that has not answered by then is taken for none; the start of the program waits no longer.
constexpr int answerMs = 500;

QVariant unwrapped(QVariant value) {
    // Read answers with the value inside a second variant, ReadOne and the signal with one.
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    return value;
}

}  // namespace

AppearancePortal::AppearancePortal(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {
    if (!bus_.isConnected()) return;
    watcher_ = new QDBusServiceWatcher(service, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, &AppearancePortal::read);
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, &AppearancePortal::vanished);
    // The slot's argument types are looked up by name, which finds QDBusVariant only once registered.
    qRegisterMetaType<QDBusVariant>();
    bus_.connect(service, path, settings, QStringLiteral("SettingChanged"), this,
                 SLOT(settingChanged(QString, QString, QDBusVariant)));
    // Only a portal that runs already is asked: starting one on demand could hold up the start.
    if (bus_.interface() && bus_.interface()->isServiceRegistered(service)) read();
}

AppearancePortal::Preference AppearancePortal::fromValue(const QVariant& value) {
    const QVariant v = unwrapped(value);
    bool ok = false;
    const uint n = v.toUInt(&ok);
    if (!ok) return Preference::Unknown;
    return n == 1 ? Preference::Dark : n == 2 ? Preference::Light : Preference::NoPreference;
}

void AppearancePortal::read() {
    // ReadOne (version 2 of the interface) first, Read for older portals.
    for (const char* method : {"ReadOne", "Read"}) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, settings, QString::fromLatin1(method));
        call << group << key;
        const QDBusMessage reply = bus_.call(call, QDBus::Block, answerMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            set(fromValue(reply.arguments().constFirst()));
            return;
        }
        if (reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")) break;
    }
    set(Preference::Unknown);
}

void AppearancePortal::vanished() { set(Preference::Unknown); }

void AppearancePortal::settingChanged(const QString& changedGroup, const QString& changedKey,
                                      const QDBusVariant& value) {
    if (changedGroup == group && changedKey == key) set(fromValue(value.variant()));
}

void AppearancePortal::set(Preference preference) {
    if (preference == preference_) return;
    preference_ = preference;
    emit preferenceChanged(preference);
}
