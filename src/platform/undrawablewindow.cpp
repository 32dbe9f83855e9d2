// A window that the raster engine cannot draw into.
#include "undrawablewindow.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QPaintDevice>
#include <QWidget>

bool UndrawableWindow::undrawable(QWidget &window)
{
    QBackingStore *store = window.backingStore();
    if (!store)
        return false;
    if (store->size().isEmpty())
        store->resize(window.size());
    QPaintDevice *device = store->paintDevice();
    return device && !device->paintEngine();
}

UndrawableWindow::UndrawableWindow(QWidget &window) : QObject(&window), m_window(window)
{
    // With its updates off the window never has its buffer begin a paint, which would fail and
    // say so on every change of the board.
    m_window.setUpdatesEnabled(false);
    qApp->installEventFilter(this);
}

UndrawableWindow::~UndrawableWindow()
{
    qApp->removeEventFilter(this);
}

bool UndrawableWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    const auto *widget = static_cast<QWidget *>(watched);
    return widget == &m_window || m_window.isAncestorOf(widget);
}
