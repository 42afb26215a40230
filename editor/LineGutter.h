// The line numbers left of the text: the number of every line at its first row, the caret's line
// marked; a press selects whole lines, a drag extends by lines.
#pragma once

#include <QWidget>

class EditorWidget;

class LineGutter : public QWidget {
public:
    explicit LineGutter(EditorWidget* editor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int64_t lineAt(qreal y) const;
    EditorWidget* editor_;
};
