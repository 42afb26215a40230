/*
 * Moves the editor settings between the settings file, an EditorSettings struct and an editor, and
 * picks the font families that suit the editor's grid. Reading starts from the struct's defaults
 * and replaces the font family and colour scheme only with usable values. Writing stores the whole
 * struct, so a caller changing one setting reads first, alters that field and writes everything
 * back.
 */
#include "shell/EditorSettings.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>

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
    // A stored "system" is not matched here: it ends up as the default, as does an unknown name.
    if (scheme == "light" || scheme == "dark") s.colorScheme = scheme;
    return s;
}

void writeEditorSettings(StateFile& file, const EditorSettings& s) {
    writeViewState(file, s.view);
    writeNewDocumentFormat(file, s.newDocument);
    // Only these three keys are assigned, so other entries in the map stay as they were.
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
    // The wrap mode is kept as a plain integer and cast unchecked, so stored numbers must keep
    // matching EditorWidget::Wrap.
    editor.setWrap(static_cast<EditorWidget::Wrap>(s.view.wrap), s.view.wrapColumn);
    editor.setLineNumbers(s.view.lineNumbers);
}

namespace {

// Whether the family draws Japanese on a grid of half-width cells, as the editor does.
bool fitsTheGrid(const QString& family) {
    if (QFontDatabase::isPrivateFamily(family)) return false;
    // Fontconfig calls the Japanese fixed-width fonts "dual" width, which Qt does not count as fixed
    // pitch: what counts is the same advance for every Latin letter and twice that for kanji.
    QFont font(family);
    font.setPixelSize(20);
    // Qt substitutes another font when it cannot provide the family; the measurements below would
    // then describe the wrong one.
    if (QFontInfo(font).family() != family) return false;
    const QFontMetricsF m(font);
    if (!m.inFont(QChar(0x65E5)) || !m.inFont(QChar(0x3042))) return false;
    const qreal cell = m.horizontalAdvance(QLatin1Char('0'));
    if (cell <= 0) return false;
    for (QChar c : {QChar('i'), QChar('W'), QChar('m'), QChar('.')})
        if (std::abs(m.horizontalAdvance(c) - cell) > 0.5) return false;
    // At 20 pixels with a cell of 10, a kanji 19 to 21 wide passes. A family Qt itself calls fixed
    // pitch passes whatever its kanji width.
    return std::abs(m.horizontalAdvance(QChar(0x65E5)) - 2 * cell) <= 1 || QFontDatabase::isFixedPitch(family);
}
}  // namespace

QStringList japaneseFixedFonts() {
    QStringList list;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese))
        if (fitsTheGrid(family)) list.append(family);
    list.sort(Qt::CaseInsensitive);
    return list;
}
