#include "shell/EditorSettings.h"

#include <QFontDatabase>

#include "editor/EditorWidget.h"
#include "storage/StateFile.h"

StateFile& settingsFile() { return StateFile::settings(); }

EditorSettings readEditorSettings(const StateFile& file) {
    EditorSettings s;
    s.view = readViewState(file);
    s.newDocument = readNewDocumentFormat(file);
    const QString family = QString::fromStdString(file.get("view.fontFamily"));
    if (!family.trimmed().isEmpty()) s.fontFamily = family;
    s.tabWidth = static_cast<int32_t>(file.getInt("view.tabWidth", EditorSettings::defaultTabWidth,
                                                  EditorSettings::minTabWidth, EditorSettings::maxTabWidth));
    const QString scheme = QString::fromStdString(file.get("view.colorScheme"));
    if (scheme == "light" || scheme == "dark") s.colorScheme = scheme;
    return s;
}

void writeEditorSettings(StateFile& file, const EditorSettings& s) {
    writeViewState(file, s.view);
    writeNewDocumentFormat(file, s.newDocument);
    file.update([&s](std::map<std::string, std::string>& entries) {
        entries["view.fontFamily"] = s.fontFamily.toStdString();
        entries["view.tabWidth"] = std::to_string(s.tabWidth);
        entries["view.colorScheme"] = s.colorScheme.toStdString();
    });
}

void applyEditorSettings(EditorWidget& editor, const EditorSettings& s) {
    editor.setFontFamily(s.fontFamily);
    editor.setFontHeight(s.view.fontHeight);
    editor.setTabWidth(s.tabWidth);
    editor.setMarkers(s.view.tabMarks, s.view.lineEndMarks, s.view.eofMark);
    editor.setWrap(static_cast<EditorWidget::Wrap>(s.view.wrap), s.view.wrapColumn);
    editor.setLineNumbers(s.view.lineNumbers);
}

QStringList japaneseFixedFonts() {
    QStringList list;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese))
        if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family)) list.append(family);
    list.sort(Qt::CaseInsensitive);
    return list;
}
