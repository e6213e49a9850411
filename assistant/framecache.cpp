/*
 * Decoded frames sit in a hash, with their numbers in a list ordered by last use, and each slot
 * holds its list iterator so both can be updated together. Lookups and inserts put a frame at the
 * front, and eviction takes from the back until the byte total fits. Returned entries point into
 * the hash, so use them before the next insert or clear.
 */
#include "framecache.h"

#include <algorithm>

FrameCache::FrameCache(qint64 budgetBytes)
    : m_budget(budgetBytes)
{
}

qint64 FrameCache::cost(const QImage& image, const QRegion& mask)
{
    // A region keeps its rectangles plus a little bookkeeping.
    return image.sizeInBytes() + qint64(mask.rectCount()) * qint64(sizeof(QRect)) + 64;
}

const FrameCache::Entry* FrameCache::find(int frame)
{
    auto it = m_entries.find(frame);
    if (it == m_entries.end())
        return nullptr;
    // Splicing relinks the node without copying it, so the iterator kept in the slot stays valid.
    m_order.splice(m_order.begin(), m_order, it->use);
    return &it->entry;
}

const FrameCache::Entry& FrameCache::insert(int frame, const QImage& image, const QRegion& mask)
{
    auto it = m_entries.find(frame);
    if (it != m_entries.end()) {
        // A frame put twice gives up its old bytes and list node first; otherwise it would be
        // counted and listed twice.
        m_bytes -= it->cost;
        m_order.erase(it->use);
        m_entries.erase(it);
    }
    m_order.push_front(frame);
    Slot slot { Entry { image, mask }, cost(image, mask), m_order.begin() };
    m_bytes += slot.cost;
    m_entries.insert(frame, slot);
    evict(frame);
    return m_entries.find(frame)->entry;
}

void FrameCache::evict(int keep)
{
    while (m_bytes > m_budget && !m_order.empty() && m_order.back() != keep) {
        const int oldest = m_order.back();
        m_order.pop_back();
        auto it = m_entries.find(oldest);
        m_bytes -= it->cost;
        m_entries.erase(it);
    }
}

void FrameCache::clear()
{
    m_entries.clear();
    m_order.clear();
    m_failed.clear();
    m_bytes = 0;
}

qint64 frameWait(qint64 due, qint64 now, qint64 lastShown, qint64 minimumMs)
{
    // With due 105, now 100, last shown 98 and a minimum of 20, the candidates are 5, 18 and 0, so
    // the wait is 18.
    return std::max<qint64>({ due - now, lastShown + minimumMs - now, 0 });
}
