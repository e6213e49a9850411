/*
 * Picks a monitor by overlap, else by distance, and finds the character's point near its corner.
 */
#include "monitorchoice.h"

namespace monitorchoice
{

int monitorHolding(const QRect& frame, const QList<QRect>& monitors)
{
    int best = -1;
    qint64 bestShare = 0;
    qint64 bestDistance = 0;
    for (int i = 0; i < monitors.size(); ++i) {
        const QRect& area = monitors.at(i);
        const QRect common = area.intersected(frame);
        const qint64 share = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        const QPoint gap = area.center() - frame.center();
        const qint64 distance = qint64(gap.x()) * gap.x() + qint64(gap.y()) * gap.y();
        // Strict comparisons keep the earlier monitor on ties; distance counts only while no
        // monitor so far overlaps the frame.
        if (best < 0 || share > bestShare || (share == bestShare && share == 0 && distance < bestDistance)) {
            best = i;
            bestShare = share;
            bestDistance = distance;
        }
    }
    return best;
}

QPoint characterPoint(const QRect& available)
{
    // With x 0 and width 1920 this gives 1770; QRect::right() would lead to 1769.
    return QPoint(available.x() + available.width() - 150, available.y() + available.height() - 150);
}

}
