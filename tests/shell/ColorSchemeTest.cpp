// The colour schemes without a portal: the palettes' contrast, the colours worked out for the
// text area on any palette, the editor's drawn pixels, and システムに従う following the lightness of
// the platform's palette.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QImage>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <memory>
#include <vector>

#include "editor/EditorWidget.h"
#include "editor/PaletteColors.h"
#include "shell/ColorScheme.h"
#include "shell/SchemePalettes.h"

namespace {

TEST(SchemePaletteTest, TextStandsOutFromItsBackground) {
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::Text, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase},
        {QPalette::WindowText, QPalette::Window},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::PlaceholderText, QPalette::Base},
        {QPalette::Link, QPalette::Base},
        {QPalette::LinkVisited, QPalette::Base},
    };
    for (const QPalette& p : {lightPalette(), darkPalette()}) {
        for (auto [text, back] : pairs)
            EXPECT_GE(contrastRatio(p.color(text), p.color(back)), 4.5) << text << " on " << back;
    }
    EXPECT_FALSE(isDarkPalette(lightPalette()));
    EXPECT_TRUE(isDarkPalette(darkPalette()));
}

QPalette paletteWith(QRgb base, QRgb text, QRgb placeholder, QRgb highlight, QRgb highlighted) {
    QPalette p;
    p.setColor(QPalette::Base, QColor(base));
    p.setColor(QPalette::AlternateBase, QColor(base));
    p.setColor(QPalette::Text, QColor(text));
    p.setColor(QPalette::PlaceholderText, QColor(placeholder));
    p.setColor(QPalette::Highlight, QColor(highlight));
    p.setColor(QPalette::HighlightedText, QColor(highlighted));
    return p;
}

TEST(EditorColorsTest, ReadableOnAnyPalette) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    std::vector<QPalette> palettes = {
        lightPalette(),
        darkPalette(),
        fusion->standardPalette(),
        paletteWith(0xffffff, 0x000000, 0xf0f0f0, 0x3399ff, 0xffffff),  // a pale placeholder
        paletteWith(0x777777, 0x000000, 0x707070, 0x7a7a7a, 0x808080),  // mid grey all over
        paletteWith(0x002b36, 0x839496, 0x586e75, 0x073642, 0x93a1a1),  // a low-contrast dark theme
        paletteWith(0xfdf6e3, 0x657b83, 0x93a1a1, 0xeee8d5, 0x586e75),  // and its light sibling
        paletteWith(0x000080, 0xffff00, 0x0000ff, 0xffff00, 0xffffff),  // yellow on navy, white on yellow
    };
    for (size_t i = 0; i < palettes.size(); ++i) {
        SCOPED_TRACE(i);
        const EditorColors c = editorColorsOf(palettes[i]);
        EXPECT_GE(contrastRatio(c.text, c.base), 4.5);
        EXPECT_GE(contrastRatio(c.text, c.caretLine), 4.5);
        EXPECT_GE(contrastRatio(c.lineNumber, c.gutter), 4.5);
        EXPECT_GE(contrastRatio(c.marker, c.base), 3.0);
        EXPECT_GE(contrastRatio(c.marker, c.caretLine), 3.0);
        EXPECT_GE(contrastRatio(c.selectedText, c.selection), 4.5);
        EXPECT_NE(c.marker, c.text);
    }
}

// The contrast of the pixels the editor widget draws: the most contrasting pixel of a row of text
// or of the end-of-text marker against the row's background.
double drawnContrast(const QImage& image, const QRect& area) {
    const QColor back = image.pixelColor(image.width() - 1, area.top());
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, contrastRatio(image.pixelColor(x, y), back));
    return best;
}

TEST(EditorColorsTest, TheEditorDrawsReadablyInBothSchemes) {
    for (const QPalette& p : {lightPalette(), darkPalette()}) {
        EditorWidget editor;
        editor.setPalette(p);
        editor.resize(400, 100);
        editor.setMarkers(true, true, true);
        Document& doc = editor.document();
        const std::u16string text = u"漢字かなABC";
        doc.beginLoad();
        doc.appendLoaded(text.data(), text.size());
        doc.finishLoad();
        editor.show();
        const QImage shown = editor.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int cell = static_cast<int>(editor.cellWidth()), row = static_cast<int>(editor.rowHeight());
        EXPECT_GE(drawnContrast(shown, QRect(0, 0, 10 * cell, row)), 4.5);         // the text
        EXPECT_GE(drawnContrast(shown, QRect(10 * cell, 0, 5 * cell, row)), 3.0);  // [EOF]
    }
}

TEST(SchemeNameTest, NamesAndLabels) {
    for (SchemeChoice c : {SchemeChoice::System, SchemeChoice::Light, SchemeChoice::Dark})
        EXPECT_EQ(schemeFromName(schemeName(c)), c);
    EXPECT_EQ(schemeFromName("sepia"), SchemeChoice::System);
    EXPECT_EQ(schemeLabel(SchemeChoice::System), QStringLiteral("システムに従う"));
    EXPECT_EQ(schemeLabel(SchemeChoice::Light), QStringLiteral("ライト"));
    EXPECT_EQ(schemeLabel(SchemeChoice::Dark), QStringLiteral("ダーク"));
}

// With no bus at all, システムに従う goes by the lightness of the palette the platform sets.
TEST(ColorSchemeTest, WithoutAPortalThePlatformPaletteDecides) {
    const QPalette platform = QGuiApplication::palette();
    ASSERT_FALSE(isDarkPalette(platform));
    QPalette night = darkPalette();
    night.setColor(QPalette::Base, QColor(0x101820));
    auto showing = [](const QPalette& p) {
        return QGuiApplication::palette().color(QPalette::Base) == p.color(QPalette::Base);
    };
    {
        ColorScheme scheme(new AppearancePortal(QDBusConnection(QStringLiteral("no bus"))));
        QSignalSpy changes(&scheme, &ColorScheme::schemeChanged);
        EXPECT_FALSE(scheme.isDark());
        QApplication::setPalette(night);  // the platform's theme turns dark
        EXPECT_TRUE(scheme.isDark());
        EXPECT_TRUE(showing(night));
        ASSERT_EQ(changes.count(), 1);
        EXPECT_TRUE(changes[0][0].toBool());

        scheme.setChoice(SchemeChoice::Light);
        EXPECT_FALSE(scheme.isDark());
        EXPECT_TRUE(showing(lightPalette()));
        scheme.setChoice(SchemeChoice::Dark);
        EXPECT_TRUE(showing(darkPalette()));
        // Back to the system: its own palette again, not one of ours.
        scheme.setChoice(SchemeChoice::System);
        EXPECT_TRUE(scheme.isDark());
        EXPECT_TRUE(showing(night));
        QApplication::setPalette(platform);
        EXPECT_FALSE(scheme.isDark());
        EXPECT_TRUE(showing(platform));
        EXPECT_EQ(changes.count(), 4);
    }
    QApplication::setPalette(platform);
}

}  // namespace
