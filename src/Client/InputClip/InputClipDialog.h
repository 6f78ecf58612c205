#pragma once

#include "FancyDialog.h"

class InputClipWidget;

// The modal crop dialog of one input port, opened from the input tree.
class InputClipDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit InputClipDialog(QWidget *parent = nullptr);

    void setInputIndex(int port);
    InputClipWidget *form() const { return m_form; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    InputClipWidget *m_form = nullptr;
};
