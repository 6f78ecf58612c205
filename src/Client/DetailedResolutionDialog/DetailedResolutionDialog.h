#pragma once

#include "FancyDialog.h"

class DetailedResolutionWidget;

// The modal timing editor: adds or edits an output resolution of the device
// library (mode 0), or edits the first detailed timing of a working EDID
// file (mode 1). Accepted only once the record was stored or the file
// written.
class DetailedResolutionDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit DetailedResolutionDialog(QWidget *parent = nullptr);

    void setMode(int mode);
    void setModify(bool modify);
    void setResolution(int index);
    bool Import(const QString &path);
    void setName(const QString &name);
    QString name() const;

    DetailedResolutionWidget *centralForm() const { return widget; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    DetailedResolutionWidget *widget;
    int mode = 0;
    bool modify = false;
};
