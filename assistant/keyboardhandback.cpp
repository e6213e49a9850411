/*
 * Moves activation and key events from a window not meant for typing to one that is. One listener
 * per application records the last typing window; an event filter on each installed window asks
 * typingWindow for a target whenever that window is activated or receives a key that has no
 * focused widget to go to.
 */
#include "keyboardhandback.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace keyboardhandback
{

namespace
{

// The type must match exactly, so tool windows and popups don't count even when they accept focus.
bool takesKeyboard(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isVisible() && !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)
        && (type == Qt::Window || type == Qt::Dialog);
}

// The QPointer becomes null when the recorded window is destroyed, so no dangling pointer is read.
QPointer<QWidget>& lastTyping()
{
    static QPointer<QWidget> window;
    return window;
}

// Follows which window that takes the keyboard had it last.
void followTyping()
{
    static const char* const followed = "kletomirFollowsTyping";
    if (!qApp || qApp->property(followed).toBool())
        return;
    qApp->setProperty(followed, true);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* focus) {
        if (!focus)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // A window that fails this test leaves the record alone, so activating one doesn't
            // erase where typing took place.
            if (w->windowHandle() == focus && takesKeyboard(w))
                lastTyping() = w;
        }
    });
}

class HandBack : public QObject
{
public:
    HandBack(QWidget* window, When when)
        : QObject(window)
        , m_window(window)
        , m_when(when)
    {
        // As a child of the window, the filter dies with it, which keeps the raw m_window pointer
        // valid.
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window || !applies())
            return false;
        switch (event->type()) {
        case QEvent::WindowActivate:
            // Not from inside the activation Qt is making just now.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // This runs from the event loop, by which time another window may have become
                    // active; that one must keep its activation.
                    if (QApplication::activeWindow() != m_window)
                        return;
                    if (QWidget* typing = typingWindow(m_window))
                        QApplication::setActiveWindow(typing);
                },
                Qt::QueuedConnection);
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            QWidget* to = QApplication::focusWidget();
            if (!to)
                if (QWidget* typing = typingWindow(m_window))
                    to = typing->focusWidget() ? typing->focusWidget() : typing;
            // A key aimed at this window takes its normal course; sending it on from here would
            // bring it back into this filter.
            if (!to || to->window() == m_window)
                return false;
            QCoreApplication::sendEvent(to, event);
            // Returning true stops the key from being handled here a second time.
            return true;
        }
        default:
            return false;
        }
    }

private:
    bool applies() const
    {
        return m_when == When::Always || QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    }

    QWidget* m_window;
    When m_when;
};

}

QWidget* typingWindow(const QWidget* except)
{
    // The modal window comes first because it blocks input to the others.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != except && takesKeyboard(modal))
        return modal;
    QWidget* last = lastTyping();
    if (last && last != except && takesKeyboard(last))
        return last;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != except && takesKeyboard(w))
            return w;
    }
    return nullptr;
}

void install(QWidget* window, When when)
{
    if (!window)
        return;
    followTyping();
    new HandBack(window, when);
}

}
