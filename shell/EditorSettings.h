// The settings of the 設定 dialog, kept in the settings file (StateFile::settings()): the view's
// options (ViewState), the font's family, the tab width, the format of new documents and the colour
// scheme. They apply to every editor of every window at once.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "shell/NewDocumentFormat.h"
#include "storage/ViewState.h"

class EditorWidget;
class StateFile;

struct EditorSettings {
    static constexpr int32_t minTabWidth = 1;
    static constexpr int32_t maxTabWidth = 16;
    static constexpr int32_t defaultTabWidth = 4;

    ViewState view;
    QString fontFamily = QStringLiteral("IPAGothic");
    int32_t tabWidth = defaultTabWidth;
    NewDocumentFormat newDocument;
    QString colorScheme = QStringLiteral("system");  // "system", "light" or "dark" (ColorScheme.h)
};

// The file the settings are kept in.
StateFile& settingsFile();
// What the file holds; anything missing or out of range keeps the default above.
EditorSettings readEditorSettings(const StateFile& file);
void writeEditorSettings(StateFile& file, const EditorSettings& settings);
// Puts the font, tab width, markers, wrapping and line numbers on `editor`.
void applyEditorSettings(EditorWidget& editor, const EditorSettings& settings);
// The installed fixed-pitch families that can show Japanese, sorted (the settings dialog's list).
QStringList japaneseFixedFonts();
