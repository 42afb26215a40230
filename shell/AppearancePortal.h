// The desktop's light or dark preference as the freedesktop settings portal tells it: the
// org.freedesktop.appearance color-scheme setting of org.freedesktop.portal.Desktop on the session
// bus, read when the portal is there (at start or when it appears later) and followed through its
// SettingChanged signal.
#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusServiceWatcher;
class QDBusVariant;

class AppearancePortal : public QObject {
    Q_OBJECT
public:
    // Unknown: no portal answered (none on the bus, or it lacks the setting).
    enum class Preference { Unknown, NoPreference, Dark, Light };

    explicit AppearancePortal(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    Preference preference() const { return preference_; }

    // The portal's value of the setting: 1 prefers dark, 2 light, anything else neither.
    static Preference fromValue(const QVariant& value);

signals:
    void preferenceChanged(AppearancePortal::Preference preference);

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);
    void read();
    void vanished();

private:
    void set(Preference preference);

    QDBusConnection bus_;
    QDBusServiceWatcher* watcher_ = nullptr;
    Preference preference_ = Preference::Unknown;
};
