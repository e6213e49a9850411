/*
 * An event filter on the window waits for its first paint event, then chained zero-delay and
 * quitAfterMs timers print the time and end the program. The filter only observes, since each
 * event still goes on to the base class.
 */
#include "firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace
{

class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher(QObject* parent, int quitAfterMs)
        : QObject(parent)
        , m_quitAfterMs(quitAfterMs)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            // Set before the timer is queued, so a further paint arriving before it fires cannot
            // print a second line.
            m_seen = true;
            // Report once the paint has been handled and flushed to the screen.
            QTimer::singleShot(0, this, [this] {
                timespec now {};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::fprintf(
                    stderr, "first-paint %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stderr);
                QTimer::singleShot(m_quitAfterMs, qApp, [] { QCoreApplication::exit(0); });
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
    int m_quitAfterMs = 0;
};

}

void watchFirstPaint(QWidget* window, int quitAfterMs)
{
    // The window is also the parent and deletes the watcher.
    window->installEventFilter(new FirstPaintWatcher(window, quitAfterMs));
}
