// The tab bar of a main window's documents: closable, movable, and a tab dragged away from the bar
// asks to leave for a window of its own.
#pragma once

#include <QPoint>
#include <QTabBar>
#include <QTabWidget>

class TabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

signals:
    // Tab `index` was dragged to `globalPos`, well away from the bar.
    void draggedOut(int index, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int pressed_ = -1;
};

// The tab widget over the documents, with a TabStrip for its bar.
class DocumentTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit DocumentTabs(QWidget* parent = nullptr);
    TabStrip* strip() const { return strip_; }

private:
    TabStrip* strip_;
};
