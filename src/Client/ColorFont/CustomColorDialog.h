#pragma once

#include "FancyDialog.h"

#include <QColor>

class QColorDialog;

// Qt's colour dialog embedded in the window kit's frame (never the desktop's native one).
class CustomColorDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit CustomColorDialog(QWidget *parent = nullptr);

    void setCurrentColor(const QColor &color);
    QColor selectedColor() const;
    QColorDialog *colorDialog() const;

private:
    QColorDialog *m_dialog = nullptr;
};
