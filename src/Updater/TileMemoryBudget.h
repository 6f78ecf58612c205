#pragma once

#include <QMutex>
#include <QWaitCondition>
#include <QtGlobal>

// The tile memory the cutting threads hold at once. A thread takes a tile's
// share before it cuts and gives it back once the tile is saved; a tile that
// does not fit beside the others waits for them. A tile larger than the whole
// budget waits until no other is held and is then cut alone, so that the
// peak is the larger of the budget and the largest tile, however many cores.
class TileMemoryBudget
{
public:
    explicit TileMemoryBudget(qint64 bytes);

    void acquire(qint64 bytes);
    void release(qint64 bytes);

private:
    QMutex m_mutex;
    QWaitCondition m_released;
    const qint64 m_budget;
    qint64 m_held = 0;
};
