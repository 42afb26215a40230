/*
 * Turns the user's choice and the desktop's preference into the application's palette. A new
 * choice, a signal from the portal or from Qt, and a palette change seen by the event filter all
 * end in apply(), which works the result out afresh. The platform's palette is kept aside
 * throughout, so that it can be judged for lightness and set again later.
 */
#include "shell/ColorScheme.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>

#include "editor/PaletteColors.h"
#include "shell/SchemePalettes.h"

QString schemeName(SchemeChoice choice) {
    switch (choice) {
        case SchemeChoice::Light: return QStringLiteral("light");
        case SchemeChoice::Dark: return QStringLiteral("dark");
        case SchemeChoice::System: break;
    }
    return QStringLiteral("system");
}

SchemeChoice schemeFromName(const QString& name) {
    if (name == QStringLiteral("light")) return SchemeChoice::Light;
    if (name == QStringLiteral("dark")) return SchemeChoice::Dark;
    return SchemeChoice::System;
}

QString schemeLabel(SchemeChoice choice) {
    switch (choice) {
        case SchemeChoice::Light: return QStringLiteral("ライト");
        case SchemeChoice::Dark: return QStringLiteral("ダーク");
        case SchemeChoice::System: break;
    }
    return QStringLiteral("システムに従う");
}

ColorScheme::ColorScheme(AppearancePortal* portal, QObject* parent)
    : QObject(parent),
      portal_(portal ? portal : new AppearancePortal()),
      platform_(QGuiApplication::palette()) {
    portal_->setParent(this);
    connect(portal_, &AppearancePortal::preferenceChanged, this, &ColorScheme::apply);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this, &ColorScheme::apply);
#endif
    qApp->installEventFilter(this);
    // Sets the state apply() compares with. A schemeChanged emitted from this constructor reaches
    // no outside listener, so the owner reads isDark() for the first state.
    dark_ = isDarkPalette(platform_);
    apply();
}

ColorScheme::~ColorScheme() {
    // With the application object already gone there is no filter to remove and no palette to give
    // back.
    if (!qApp) return;
    qApp->removeEventFilter(this);
    if (ownSet_) QApplication::setPalette(platform_);
}

void ColorScheme::setChoice(SchemeChoice choice) {
    choice_ = choice;
    apply();
}

bool ColorScheme::desktopPrefersDark() const {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme qt = QGuiApplication::styleHints()->colorScheme();
    if (qt != Qt::ColorScheme::Unknown) return qt == Qt::ColorScheme::Dark;
#endif
    switch (portal_->preference()) {
        case AppearancePortal::Preference::Dark: return true;
        case AppearancePortal::Preference::Light: return false;
        case AppearancePortal::Preference::NoPreference:
        case AppearancePortal::Preference::Unknown: break;
    }
    return isDarkPalette(platform_);
}

void ColorScheme::apply() {
    const bool dark = choice_ == SchemeChoice::Dark || (choice_ == SchemeChoice::System && desktopPrefersDark());
    QPalette wanted;
    bool own = true;
    // Only System can keep the platform's palette: a light platform with a desktop preferring dark
    // gets the own dark one, and the choice Light sets the own light one even over a light
    // platform.
    if (choice_ == SchemeChoice::System && isDarkPalette(platform_) == dark) {
        wanted = platform_;
        own = false;
    } else {
        wanted = dark ? darkPalette() : lightPalette();
    }
    if (QGuiApplication::palette() != wanted || ownSet_ != own) {
        // setPalette() brings an ApplicationPaletteChange to eventFilter(); without the flag, the
        // palette set here would be stored as the platform's.
        applying_ = true;
        QApplication::setPalette(wanted);
        applying_ = false;
        own_ = wanted;
        ownSet_ = own;
    }
    if (dark != dark_) {
        // Stored before the signal, so that a slot calling isDark() gets the new value.
        dark_ = dark;
        emit schemeChanged(dark);
    }
}

bool ColorScheme::eventFilter(QObject* watched, QEvent* event) {
    // A palette the platform set (its theme changed): the new ground for システムに従う. Palettes
    // set here, and the platform's own set back, are not.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && !applying_) {
        const QPalette now = QGuiApplication::palette();
        if (!(ownSet_ && now == own_)) {
            platform_ = now;
            ownSet_ = false;
            own_ = now;
            apply();
        }
    }
    return QObject::eventFilter(watched, event);
}
