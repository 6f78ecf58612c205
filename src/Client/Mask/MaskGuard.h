#pragma once

#include <QPointer>
#include <QWidget>

class MaskDialog;

// Scoped busy mask: disables a widget (the main window by default) and shows a
// translucent wait overlay over it until released. Masks do not nest by count:
// releasing any mask enables its target again. A target keeps its overlay
// between masks (hidden), so that a mask costs a show and a hide.
class MaskGuard
{
public:
    explicit MaskGuard(QWidget *target = nullptr, QWidget *geometrySource = nullptr);
    ~MaskGuard();

    void close();

    bool isActive() const;
    MaskDialog *overlay() const;
    QWidget *target() const;

private:
    Q_DISABLE_COPY(MaskGuard)

    bool m_active = false;
    // Weak: the masked call may delete the target (and with it the overlay).
    QPointer<MaskDialog> m_overlay;
    QPointer<QWidget> m_target;
};
