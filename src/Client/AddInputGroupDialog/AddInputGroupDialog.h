#pragma once

#include "FancyDialog.h"

class AddInputGroupWidget;

// Builds a new input group from the device's inputs and adds it to the
// device; it closes accepted only once the device took the group.
class AddInputGroupDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit AddInputGroupDialog(QWidget *parent = nullptr);

    AddInputGroupWidget *form() const { return m_widget; }

private:
    AddInputGroupWidget *m_widget = nullptr;
};
