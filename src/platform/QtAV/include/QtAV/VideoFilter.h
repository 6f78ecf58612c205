#pragma once

#include "QtAVGlobal.h"

#include <QObject>
#include <QRectF>

class QPainter;

namespace QtAV {

// An overlay a renderer paints over each frame, once the picture is drawn.
class QTAV_EXPORT VideoFilter : public QObject
{
    Q_OBJECT
public:
    explicit VideoFilter(QObject *parent = nullptr);
    ~VideoFilter() override;

    void setEnabled(bool enabled);
    bool isEnabled() const;

    // painter draws on the renderer; outputRect is the renderer's whole area.
    virtual void process(QPainter *painter, const QRectF &outputRect);

private:
    bool m_enabled = true;
};

} // namespace QtAV
