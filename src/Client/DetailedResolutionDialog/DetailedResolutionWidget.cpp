/*
 * Moves one timing between the form and its two stores, a resolution record or an EDID file.
 * setResolution and Import fill the shared timing, take a snapshot and redraw the form. On OK,
 * submit checks the name and then either exports the document or goes through submitResolution,
 * which fills the record, derives its clock pair, sends it to the device and adds it to the
 * library. The surrounding dialog is accepted only after the last of these steps has succeeded, so
 * after a failure the user's input is still there.
 */
#include "DetailedResolutionWidget.h"

#include "ui_DetailedTimingForm.h"

#include "DeviceConfigManage.h"
#include "EdidModel/EdidText.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "NetSdkRecords.h"
#include "ResolutionManager.h"

#include <QCoreApplication>

#include <cmath>

namespace {

constexpr int ManualMode = 0;
constexpr int NoMode = -1;
constexpr int DisplayIdTypeOne = 1;
constexpr int VRateLength = 15;
constexpr int ClockLength = 9;

// The number a rate or clock field shows, or nothing when it has none.
bool fixedValue(qint64 value, int maxLength, int decimals, double *out)
{
    // Going through the same text the form displays makes the stored number equal to the one the
    // user saw, including its rounding.
    char text[64];
    if (!FixedToText(value, maxLength, decimals, text, sizeof text))
        return false;
    *out = QString::fromUtf8(text).toDouble();
    return true;
}

} // namespace

DetailedResolutionWidget::DetailedResolutionWidget(QWidget *parent)
    : DetailedTimingForm("DetailedResolutionDialog", parent)
{
}

void DetailedResolutionWidget::setResolution(int index)
{
    m_resolutionIndex = index;
    const NET_SDK::_RESOLUTION_INFO record = ResolutionManager::getInstance()->item(index);
    ui->lineEditName->setText(record.name);
    readDecimals();

    timing.SetHFront(record.hFrontPorch);
    timing.SetVFront(record.vFrontPorch);
    timing.SetHBack(record.hBackPorch);
    timing.SetVBack(record.vBackPorch);
    timing.SetHActive(record.hActive);
    timing.SetVActive(record.vActive);
    timing.SetHTotal(record.hTotal);
    timing.SetVTotal(record.vTotal);
    timing.SetHSync(record.hSyncWidth);
    timing.SetVSync(record.vSyncWidth);
    timing.SetHPolarity(record.hSyncPolarity != 0);
    timing.SetVPolarity(record.vSyncPolarity != 0);
    // Six significant digits are kept, so 148.351648 reaches the timing as 148.352. The decimal
    // counts come from readDecimals above and must match the timing's own scale.
    const qint64 clock = TextToFixed(QString::number(record.pixelClock, 'g', 6).toUtf8().constData(), clockDecimals);
    const qint64 rate = TextToFixed(QByteArray::number(record.refreshRate).constData(), vRateDecimals);
    // The stored rate is a whole number (59.94 is kept as 60): where the
    // clock is an input, the clock goes last so that it governs. The other
    // modes compute everything from size and rate.
    if (record.timingMode == ManualMode || record.timingMode == NoMode) {
        timing.SetVRate(rate);
        timing.SetPixelClock(clock);
    } else {
        timing.SetPixelClock(clock);
        timing.SetVRate(rate);
    }
    // The setters above still ran under the mode the timing held before; the record's mode applies
    // from here on.
    timing.SetTimingMode(record.timingMode);
    timing.SetDescriptorKind(DisplayIdTypeOne);
    timing.TakeSnapshot();
    refresh();
}

bool DetailedResolutionWidget::Import(const QString &path)
{
    if (path.isEmpty()) {
        qCWarning(lcTimingEditor) << "File name is empry!";
        return false;
    }
    // The path is kept before loading, so workingFile() names it even when this call returns
    // false.
    fileName = path;
    if (!edid.LoadFile(path, true)) {
        qCWarning(lcTimingEditor) << "Failed to import file!";
        return false;
    }
    if (!takeFirstTiming())
        return false;
    // The fields hold the file's own numbers, and in Manual mode they count as input instead of
    // being computed from size and rate.
    timing.SetTimingMode(ManualMode);
    timing.TakeSnapshot();
    refresh();
    return true;
}

void DetailedResolutionWidget::findClockPair(double pixelClockMHz, int *dClock, int *mClock)
{
    const float c = float(pixelClockMHz);
    const float r = c / 27.0f;
    float best = 1.0f;
    *dClock = 0;
    *mClock = 0;
    // Tries each divider and rounds the matching multiplier. For 148.5 MHz the ratio is 5.5: d = 3
    // gives m = 17 and 153 MHz, which is 4.5 off and refused; d = 4 gives m = 22 and exactly
    // 148.5.
    for (int d = 3; d <= 127; ++d) {
        const float m = std::round(float(d) * r);
        if (m < 12.0f || m > 4000.0f)
            continue;
        const float e = std::fabs(m * 27.0f / float(d) - c);
        // Strictly less, so of equally good pairs the smallest divider stays: 6 and 33 also give
        // 148.5 but do not replace 4 and 22. It also refuses a pair that is exactly 1 MHz off.
        if (e < best) {
            best = e;
            *dClock = d;
            *mClock = int(m);
        }
    }
}

void DetailedResolutionWidget::fillRecord(NET_SDK::_RESOLUTION_INFO &record) const
{
    const int mode = timing.GetTimingMode();
    // Modes 0 to 13 are stored as they are and others become -1, which setResolution treats like
    // Manual when it decides whether clock or rate governs.
    record.timingMode = mode >= 0 && mode <= 13 ? mode : NoMode;
    record.hFrontPorch = timing.GetHFront();
    record.hSyncWidth = timing.GetHSync();
    record.hBackPorch = timing.GetHBack();
    record.hActive = timing.GetHActive();
    record.hTotal = timing.GetHTotal();
    record.vFrontPorch = timing.GetVFront();
    record.vSyncWidth = timing.GetVSync();
    record.vBackPorch = timing.GetVBack();
    record.vActive = timing.GetVActive();
    record.vTotal = timing.GetVTotal();
    record.hSyncPolarity = timing.GetHPolarity() ? 1 : 0;
    record.vSyncPolarity = timing.GetVPolarity() ? 1 : 0;
    // When no text can be made for the clock or the rate, the record keeps the value it came with.
    double value = 0;
    if (fixedValue(timing.GetPixelClock(), ClockLength, clockDecimals, &value))
        record.pixelClock = value;
    // Rounded: a 59.94 Hz rate stored as 59 would lose a tenth of a percent
    // of its clock on the next load.
    if (fixedValue(timing.GetVRate(), VRateLength, vRateDecimals, &value))
        record.refreshRate = int(std::lround(value));
}

void DetailedResolutionWidget::submit()
{
    const QString name = ui->lineEditName->text().trimmed();
    // A plain EDID edit has no name row, so only resolution mode or a modify needs a name.
    if ((m_mode == 0 || m_modify) && name.isEmpty()) {
        critical(QT_TRANSLATE_NOOP("DetailedResolutionDialog", "名称不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
        ui->lineEditName->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The guard lives until submit returns and so spans both branches. Processing events here lets
    // pending repaints happen before the synchronous work starts.
    MaskGuard mask;
    QCoreApplication::processEvents();
    if (m_mode == 1) {
        if (Export()) {
            if (auto *dialog = qobject_cast<QDialog *>(window()))
                dialog->accept();
        }
        return;
    }
    submitResolution(name);
}

void DetailedResolutionWidget::submitResolution(const QString &name)
{
    ResolutionManager *manager = ResolutionManager::getInstance();
    // Starting from the stored record preserves the fields that fillRecord does not write. A
    // negative index marks a new resolution, which gets a free index.
    NET_SDK::_RESOLUTION_INFO record = manager->item(m_resolutionIndex);
    record.name = name;
    if (record.index < 0)
        record.index = manager->getFreeIndex();
    fillRecord(record);
    // Has to follow fillRecord, because the pair is derived from the clock just written there.
    findClockPair(record.pixelClock, &record.dClock, &record.mClock);
    qCDebug(lcTimingEditor) << "ClockRate" << record.pixelClock;
    qCDebug(lcTimingEditor) << "Fps" << record.refreshRate;
    qCDebug(lcTimingEditor) << "DClock" << record.dClock;
    qCDebug(lcTimingEditor) << "MClock" << record.mClock;

    QCoreApplication::processEvents();
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // The device comes first: if a matrix refuses the record, the library is left unchanged. Other
    // devices skip this step.
    if (device->isMatrix() && !device->setResolutionCustom(record)) {
        critical(QT_TRANSLATE_NOOP("DetailedResolutionDialog", "保存失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    QCoreApplication::processEvents();
    if (!manager->add(record, true)) {
        critical(QT_TRANSLATE_NOOP("DetailedResolutionDialog", "保存失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->accept();
}
