// An editor widget shown offscreen with a text, 40 cells by 10 rows of 7 x 14 pixels, driven by
// real key, mouse and input-method events.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QInputMethodEvent>
#include <QTest>
#include <memory>
#include <ostream>
#include <string>

#include "editor/EditorWidget.h"

std::ostream& operator<<(std::ostream& os, const TextPosition& p);

class EditorTest : public ::testing::Test {
protected:
    static constexpr int columns = 40;
    static constexpr int rows = 10;
    static uint64_t now;
    static uint64_t testClock() { return now; }

    std::unique_ptr<EditorWidget> editor;

    void SetUp() override;
    void TearDown() override;

    // The text (LF between lines) as loaded: clean, no history, caret at the start.
    void setText(const std::u16string& text);
    std::u16string text() const;
    // Black text on white, the selection in `highlight` with white text: colours the pixel tests
    // can tell apart whatever the platform's palette.
    void usePlainPalette(const QColor& highlight);
    // The viewport's size in cells.
    void size(int cellsWide, int rowsHigh);
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void type(const QString& text);
    // A press (and release) at the middle of the left edge of cell (column, row) of the viewport.
    QPoint cellPoint(int column, int row) const;
    void click(int column, int row, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void place(TextPosition anchor, TextPosition caret) { editor->setSelection(anchor, caret); }
    void pause() { now += 1000; }
    // The input method: a composition with its cursor at its end, or a commit with a replacement.
    void compose(const QString& preedit, const QList<QInputMethodEvent::Attribute>& formats = {});
    void commit(const QString& text, int replaceFrom = 0, int replaceLength = 0);
    // What the viewport shows.
    QImage picture() const;
};

inline TextPosition P(int64_t line, int32_t index) { return TextPosition{line, index}; }
