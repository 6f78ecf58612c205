#pragma once

#include "FancyDialog.h"

#include <QFont>

class QFontDialog;

// Qt's font dialog embedded in the window kit's frame, without its effects and sample boxes.
class CustomFontDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit CustomFontDialog(QWidget *parent = nullptr);

    void setCurrentFont(const QFont &font);
    QFont selectedFont() const;
    QFontDialog *fontDialog() const;

signals:
    void currentFontChanged(QFont font);

private:
    QFontDialog *m_dialog = nullptr;
};
