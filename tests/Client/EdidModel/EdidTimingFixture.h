#pragma once

#include "EdidModel/DetailedResolutionClass.h"

#include <QByteArray>
#include <QVector>

namespace EdidTimingFixture {

// The constructor argument that selects a descriptor kind.
inline int descriptorTypeOfKind(int kind)
{
    return kind == 1 ? 1 : kind == 2 ? 7 : 0;
}

// A timing of the given size (vActive in frame lines) and scan, calculated in
// mode at rate mHz, as an editor would leave it.
inline DetailedResolutionClass timingFor(int kind, int mode, int hActive, int vActive, bool interlaced, qint64 rate)
{
    DetailedResolutionClass timing(descriptorTypeOfKind(kind));
    timing.interlaced = interlaced;
    timing.fieldsPerFrame = interlaced ? 2 : 1;
    timing.hActive = hActive;
    timing.vActive = vActive;
    timing.vRate = rate;
    timing.timingMode = mode;
    timing.Recalculate();
    return timing;
}

// Every value of the record, to see that a refused operation changed nothing.
inline QVector<qint64> recordOf(const DetailedResolutionClass &t)
{
    return {t.descriptorKind, t.timingMode, t.blankingInput, t.hActive, t.hFront, t.hSync, t.hBack, t.hBlank,
            t.hTotal, t.hPolarity, t.vActive, t.vFront, t.vSync, t.vBack, t.vBlank, t.vTotal, t.vPolarity,
            t.stereoFlags, t.rateInput, t.vRate, t.hRate, t.pixelClock, t.actualVRate, t.actualHRate,
            t.actualPixelClock, t.interlaced, t.fieldsPerFrame, t.preferred, t.snapshot.hActive, t.snapshot.hFront,
            t.snapshot.hSync, t.snapshot.hBlank, t.snapshot.hPolarity, t.snapshot.vActive, t.snapshot.vFront,
            t.snapshot.vSync, t.snapshot.vBlank, t.snapshot.vPolarity, t.snapshot.stereoFlags,
            t.snapshot.actualPixelClock, t.snapshot.interlaced, t.snapshot.preferred};
}

// The values a failed calculation must leave unset.
inline QVector<qint64> derivedOf(const DetailedResolutionClass &t)
{
    return {t.hFront, t.hSync, t.hBack, t.hBlank, t.hTotal, t.vFront, t.vSync, t.vBack, t.vBlank, t.vTotal};
}

inline QVector<qint64> derivedRatesOf(const DetailedResolutionClass &t)
{
    return {t.hRate, t.pixelClock, t.actualVRate, t.actualHRate, t.actualPixelClock};
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

inline const uchar *data(const QByteArray &b)
{
    return reinterpret_cast<const uchar *>(b.constData());
}

// 1920 x 1080 progressive with the porches of CTA-861 format 16 and the
// given stored clock: totals 2200 x 1125.
inline QByteArray descriptor1080p(int clock)
{
    return bytes({clock & 0xFF, clock >> 8, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58, 0x2C, 0x45, 0x00, 0xE0,
                  0x0E, 0x11, 0x00, 0x00, 0x1E});
}

// The 1920 x 540 field timing of 1080i at 60 Hz, both polarities positive.
inline QByteArray descriptor1080i()
{
    return bytes({0x01, 0x1D, 0x80, 0x18, 0x71, 0x1C, 0x16, 0x20, 0x58, 0x2C, 0x25, 0x00, 0x00, 0x00, 0x00, 0x00,
                  0x00, 0x9E});
}

} // namespace EdidTimingFixture
