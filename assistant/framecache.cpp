#include "framecache.h"

#include <algorithm>

FrameCache::FrameCache(qint64 budgetBytes)
    : m_entries(budgetBytes)
{
}

qint64 FrameCache::cost(const QImage& image, const QRegion& mask)
{
    // A region keeps its rectangles plus a little bookkeeping.
    return image.sizeInBytes() + qint64(mask.rectCount()) * qint64(sizeof(QRect)) + 64;
}

const FrameCache::Entry* FrameCache::find(int frame)
{
    // Looking an entry up makes it the most recently used.
    return m_entries.object(frame);
}

const FrameCache::Entry& FrameCache::insert(int frame, const QImage& image, const QRegion& mask)
{
    // The cache would refuse an entry costing more than the whole budget; the
    // frame is shown all the same, so it is counted as the budget and stays alone.
    const qint64 counted = std::min(cost(image, mask), budget());
    m_entries.insert(frame, new Entry { image, mask }, counted);
    return *m_entries.object(frame);
}

void FrameCache::clear()
{
    m_entries.clear();
    m_failed.clear();
}

qint64 frameWait(qint64 due, qint64 now, qint64 lastShown, qint64 minimumMs)
{
    // With due 105, now 100, last shown 98 and a minimum of 20, the candidates are 5, 18 and 0, so
    // the wait is 18.
    return std::max<qint64>({ due - now, lastShown + minimumMs - now, 0 });
}
