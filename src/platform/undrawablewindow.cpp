// A window that the raster engine cannot draw into.
#include "undrawablewindow.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QPaintDevice>
#include <QWidget>

// Tests whether a window's backing store offers a paint engine and, while an instance lives,
// swallows the window's paint events through one filter on the whole application.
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

UndrawableWindow::UndrawableWindow(QWidget &window) : QObject(&window)
{
    // With its updates off the window never has its buffer begin a paint, which would fail and
    // say so on every change of the board.
    window.setUpdatesEnabled(false);
    qApp->installEventFilter(this);
}

UndrawableWindow::~UndrawableWindow()
{
    qApp->removeEventFilter(this);
}

bool UndrawableWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    // Every window of the program is on the same display: a dialog, a popup or a tool tip shown
    // later is kept from painting as the main window is, before its first frame.
    auto *widget = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::Show && widget->isWindow())
        widget->setUpdatesEnabled(false);
    return event->type() == QEvent::Paint;
}
