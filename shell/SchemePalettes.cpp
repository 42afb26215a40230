/*
 * Builds both palettes from one table of colours each, so that the two schemes fill the same roles
 * by the same rules. paletteOf spreads the table over the roles, some of which share a colour, and
 * then overrides the text of disabled widgets.
 */
#include "shell/SchemePalettes.h"

namespace {

// The tables below fill these fields by position, so a field added or moved here must be added or
// moved in both.
struct Colors {
    QRgb window, windowText, base, alternateBase, text, button, light, midlight, mid, dark, shadow, highlight,
        highlightedText, link, linkVisited, toolTipBase, placeholder, disabledText;
};

QPalette paletteOf(const Colors& c) {
    QPalette p;
    auto all = [&p](QPalette::ColorRole role, QRgb rgb) { p.setColor(QPalette::All, role, QColor(rgb)); };
    all(QPalette::Window, c.window);
    all(QPalette::WindowText, c.windowText);
    all(QPalette::Base, c.base);
    all(QPalette::AlternateBase, c.alternateBase);
    all(QPalette::Text, c.text);
    all(QPalette::Button, c.button);
    all(QPalette::ButtonText, c.windowText);
    all(QPalette::BrightText, c.highlightedText);
    all(QPalette::Light, c.light);
    all(QPalette::Midlight, c.midlight);
    all(QPalette::Mid, c.mid);
    all(QPalette::Dark, c.dark);
    all(QPalette::Shadow, c.shadow);
    all(QPalette::Highlight, c.highlight);
    all(QPalette::HighlightedText, c.highlightedText);
    all(QPalette::Link, c.link);
    all(QPalette::LinkVisited, c.linkVisited);
    all(QPalette::ToolTipBase, c.toolTipBase);
    all(QPalette::ToolTipText, c.windowText);
    all(QPalette::PlaceholderText, c.placeholder);
    // Must come after the calls above: they set all colour groups, the disabled one included, and
    // would overwrite these.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(c.disabledText));
    return p;
}

}  // namespace

QPalette lightPalette() {
    // In both tables the shades darken from light through midlight, button, mid and dark to
    // shadow, which keeps the raised edges of widgets readable.
    return paletteOf(Colors{0xefefef, 0x1a1a1a, 0xffffff, 0xf4f4f4, 0x1a1a1a, 0xe6e6e6, 0xffffff, 0xf2f2f2, 0xb8b8b8,
                            0x9c9c9c, 0x707070, 0x2f62a8, 0xffffff, 0x1a57b0, 0x7a3fa8, 0xffffdc, 0x666666, 0x8c8c8c});
}

QPalette darkPalette() {
    return paletteOf(Colors{0x2b2b2b, 0xe8e8e8, 0x1e1e1e, 0x262626, 0xe8e8e8, 0x383838, 0x4a4a4a, 0x404040, 0x2a2a2a,
                            0x161616, 0x0a0a0a, 0x3b6db3, 0xffffff, 0x8ab4f8, 0xc9a2f5, 0x3a3a3a, 0x9e9e9e, 0x7a7a7a});
}
