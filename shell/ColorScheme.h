// The colour scheme the program shows: システムに従う follows the desktop's light or dark
// preference and changes with it; ライト and ダーク set palettes of the program's own.
//
// The desktop's preference comes, in this order, from Qt itself where it knows it
// (QStyleHints::colorScheme(), Qt 6.5 and later), from the freedesktop settings portal
// (AppearancePortal), and else from the lightness of the palette the platform gave the application
// (told by QEvent::ApplicationPaletteChange). Following the desktop keeps the platform's palette
// when it already is as light or dark as the desktop prefers, and sets the program's own light or
// dark palette when it is not.
#pragma once

#include <QObject>
#include <QPalette>
#include <QString>

#include "shell/AppearancePortal.h"

enum class SchemeChoice { System, Light, Dark };

// The name kept in the settings ("system", "light", "dark") and back (System for anything else).
QString schemeName(SchemeChoice choice);
SchemeChoice schemeFromName(const QString& name);
// What the settings dialog shows: システムに従う, ライト, ダーク.
QString schemeLabel(SchemeChoice choice);

class ColorScheme : public QObject {
    Q_OBJECT
public:
    // Works on the application's palette, and gives the platform's back when destroyed; there is one
    // for the application. `portal` (taken over;
    // null: one on the session bus) tells the desktop's preference.
    explicit ColorScheme(AppearancePortal* portal = nullptr, QObject* parent = nullptr);
    ~ColorScheme() override;

    SchemeChoice choice() const { return choice_; }
    void setChoice(SchemeChoice choice);
    // Whether the scheme in effect is dark.
    bool isDark() const { return dark_; }
    // Whether the desktop prefers dark, as far as it is known.
    bool desktopPrefersDark() const;

signals:
    // After the application's palette changed to the scheme in effect.
    void schemeChanged(bool dark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    AppearancePortal* portal_;
    SchemeChoice choice_ = SchemeChoice::System;
    QPalette platform_;  // the palette the platform gave, before any of ours
    QPalette own_;       // the last palette set here
    bool ownSet_ = false;
    bool applying_ = false;
    bool dark_ = false;
};
