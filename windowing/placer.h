#pragma once

#include "placement.h"

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWindow>

class QWidget;

// The thin Qt part of the placement: what the platform says about the windows and
// the monitors, and the one object that places a window and keeps it right while
// the window manager frames it.
namespace windowing
{

// The frame the platform reports for a shown top-level window, once known (see
// knownFrame); none before.
QMargins reportedFrame(const QWidget& window);

// A window's outer rectangle, frame included; its own rectangle while Qt's idea of
// its frame comes out smaller than the window (KDE's window manager, just after
// mapping a frameless window).
QRect outerRect(const QWidget& window);

// The desktop's monitors, in Qt's order of its screens.
QList<Monitor> monitors();

// Places one top-level window by a rule for its outer rectangle, and places it again
// by the same rule once the platform reports the frame the window manager really
// draws (and whenever it reports another), until the window is hidden.
class Placer : public QObject
{
    Q_OBJECT

public:
    // `lastFrame`, where given, keeps the last frame reported for a window of one
    // kind: the first guess for the next window of that kind, so that it is placed at
    // its real outer size from the start.
    explicit Placer(QWidget& window, QMargins* lastFrame = nullptr);

    // Places the window now, by the frame the platform reports or else the best guess.
    void place(FramePlacement::Rule rule);
    // Puts the window's outer rectangle at `topLeft` and keeps it there as it is framed.
    void standAt(QPoint topLeft);
    // The frame the window was last placed with, or the last one reported for it.
    QMargins frame() const { return m_placement.frame(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void checkFrame();
    void watchHandle();

    QWidget& m_window;
    QMargins* m_lastFrame;
    FramePlacement m_placement;
    // The native window, whose exposure is watched too.
    QPointer<QWindow> m_handle;
};

}
