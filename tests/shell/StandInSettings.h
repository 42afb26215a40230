// The settings interface of the stand-in portal (StandInPortal.cpp): the one appearance setting.
#pragma once

#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

// Each public slot is exported as a D-Bus method. `QDBusContext` lets a slot see the call being
// handled and answer it with an error.
class Settings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    Settings(bool has, uint value, bool old) : has_(has), value_(value), old_(old) {}

public slots:
    QDBusVariant Read(const QString& group, const QString& key) {
        // Wraps the value in a second variant, which `ReadOne` does not. The call in progress is
        // still named `Read`, so the old-version check in `ReadOne` lets it through.
        return QDBusVariant(QVariant::fromValue(ReadOne(group, key)));
    }
    QDBusVariant ReadOne(const QString& group, const QString& key) {
        if (old_ && message().member() == QStringLiteral("ReadOne")) {
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
            return {};
        }
        if (!has_ || group != QStringLiteral("org.freedesktop.appearance") || key != QStringLiteral("color-scheme")) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(value_));
    }
    void SetColorScheme(uint value) {
        value_ = value;
        // A portal started without the setting has it from now on. Both fields change before the
        // signal, so a listener that reads back gets the new value.
        has_ = true;
        emit SettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                            QDBusVariant(QVariant::fromValue(value)));
    }

signals:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    bool has_;
    uint value_;
    bool old_;
};
