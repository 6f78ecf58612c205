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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QtWaitProgressBar *m_indicator = nullptr;
};
