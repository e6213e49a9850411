#pragma once

#include <QCache>
#include <QImage>
#include <QRegion>
#include <QSet>

// The character's decoded frames with their window masks, bounded by the bytes
// they take: the least recently shown is dropped first. A library can hold a
// thousand large frames whose masks alone take megabytes each; only what fits
// the budget stays decoded. Frames that failed to decode are remembered apart
// (a few bytes each, never dropped) so they are not decoded again and again.
class FrameCache
{
public:
    // Frames and masks together; the frames shown in a minute of ordinary play fit many times over.
    static constexpr qint64 DefaultBudget = qint64(48) << 20;

    struct Entry {
        QImage image;
        QRegion mask;
    };

    explicit FrameCache(qint64 budgetBytes = DefaultBudget);

    // The entry of frame, now the most recently used, or null.
    const Entry* find(int frame);
    // Keeps frame's picture and mask, then drops the least recently used others
    // until the whole fits the budget. The entry just put stays, however large:
    // one over the whole budget is counted as the budget and stays alone.
    const Entry& insert(int frame, const QImage& image, const QRegion& mask);

    void markFailed(int frame) { m_failed.insert(frame); }
    bool failed(int frame) const { return m_failed.contains(frame); }

    void clear();

    qint64 bytes() const { return m_entries.totalCost(); }
    qint64 budget() const { return m_entries.maxCost(); }
    int count() const { return int(m_entries.count()); }
    bool contains(int frame) const { return m_entries.contains(frame); }

    // What an entry is counted as: the picture's pixels and the mask's rectangles.
    static qint64 cost(const QImage& image, const QRegion& mask);

private:
    QCache<int, Entry> m_entries;
    QSet<int> m_failed;
};

// How long to wait before the next frame: until it is due, but never less than
// minimumMs after the frame last shown, so no library can make the character
// change faster than that (a 1 ms step would otherwise decode a frame every millisecond).
qint64 frameWait(qint64 due, qint64 now, qint64 lastShown, qint64 minimumMs);
