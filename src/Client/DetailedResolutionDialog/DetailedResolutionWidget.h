#pragma once

#include "DetailedResolutionDialog/DetailedTimingForm.h"

namespace NET_SDK {
struct _RESOLUTION_INFO;
}

// The timing editor's central widget: the shared timing form plus what
// resolution mode (one output resolution of the device library) and EDID
// mode (the first timing of a working EDID file) add to it.
class DetailedResolutionWidget : public DetailedTimingForm
{
    Q_OBJECT

public:
    explicit DetailedResolutionWidget(QWidget *parent = nullptr);

    // Loads the resolution with this index (-1 for a new one) into the form.
    void setResolution(int index);
    // Loads an EDID file as the working file; true when its first detailed
    // timing was taken.
    bool Import(const QString &path);

    // 0 resolution mode, 1 EDID mode; modify marks the edit of a stored
    // resolution. Set by the dialog.
    void setMode(int mode) { m_mode = mode; }
    void setModify(bool modify) { m_modify = modify; }
    int resolutionIndex() const { return m_resolutionIndex; }

    // The divider and multiplier of the 27 MHz reference that come closest
    // to the clock, in single precision as the device computes them; 0 and 0
    // when no pair comes within 1 MHz.
    static void findClockPair(double pixelClockMHz, int *dClock, int *mClock);
    // The record filled from the timing and the name; index, dClock and
    // mClock as the caller gives them in record.
    void fillRecord(NET_SDK::_RESOLUTION_INFO &record) const;

protected:
    void submit() override;

private:
    void submitResolution(const QString &name);

    int m_resolutionIndex = -1;
    int m_mode = 0;
    bool m_modify = false;
};
