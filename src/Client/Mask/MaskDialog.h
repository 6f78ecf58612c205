#pragma once

#include <QDialog>

class QtWaitProgressBar;

// Translucent overlay with a spinning wait indicator, shown over a busy widget.
class MaskDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MaskDialog(QWidget *parent = nullptr);

    QtWaitProgressBar *indicator() const;

    // Kept by its target for the next mask (MaskGuard), and whether a mask
    // shows it now.
    bool isKept() const { return m_kept; }
    void setKept(bool kept) { m_kept = kept; }
    bool isInUse() const { return m_inUse; }
    void setInUse(bool inUse) { m_inUse = inUse; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QtWaitProgressBar *m_indicator = nullptr;
    bool m_kept = false;
    bool m_inUse = false;
};
