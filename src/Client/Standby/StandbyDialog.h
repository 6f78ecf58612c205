#pragma once

#include "FancyDialog.h"

class StandbyWidget;

// Tells that the device entered standby; wakes it up or leaves (rejected).
// Closes itself, accepted, when the device reports that it woke up.
class StandbyDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit StandbyDialog(QWidget *parent = nullptr);

    StandbyWidget *form() const { return m_widget; }

private:
    StandbyWidget *m_widget = nullptr;
};
