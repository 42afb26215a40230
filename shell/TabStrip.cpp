#include "shell/TabStrip.h"

#include <QMouseEvent>

namespace {

// How far below or above the bar a drag goes before the tab leaves it.
constexpr int leaveDistance = 40;

}  // namespace

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent) {
    setObjectName("tabStrip");
    setTabsClosable(true);
    setMovable(true);
    setDocumentMode(true);
    setElideMode(Qt::ElideMiddle);
    setUsesScrollButtons(true);
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? tabAt(event->position().toPoint()) : -1;
    QTabBar::mousePressEvent(event);
}

void TabStrip::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (pressed_ >= 0 && count() > 1 && (event->buttons() & Qt::LeftButton) &&
        (at.y() < -leaveDistance || at.y() > height() + leaveDistance)) {
        // The bar's own drag (moving the tab along it) ends first, with the tab where it is now.
        const int index = currentIndex();
        pressed_ = -1;
        QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->globalPosition(), Qt::LeftButton,
                            Qt::NoButton, event->modifiers());
        QTabBar::mouseReleaseEvent(&release);
        emit draggedOut(index, event->globalPosition().toPoint());
        return;
    }
    QTabBar::mouseMoveEvent(event);
}

void TabStrip::mouseReleaseEvent(QMouseEvent* event) {
    pressed_ = -1;
    QTabBar::mouseReleaseEvent(event);
}

DocumentTabs::DocumentTabs(QWidget* parent) : QTabWidget(parent), strip_(new TabStrip(this)) {
    setObjectName("tabs");
    setTabBar(strip_);
    setDocumentMode(true);
    setTabBarAutoHide(true);
}
