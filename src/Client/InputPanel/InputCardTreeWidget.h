#pragma once

#include <QTreeWidget>

class InputCardTreeDelegate;

// The tree the input panels list the device's inputs in, with its own row
// delegate.
class InputCardTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit InputCardTreeWidget(QWidget *parent = nullptr);
    ~InputCardTreeWidget() override;

    InputCardTreeDelegate *delegate() const { return m_delegate; }

private:
    InputCardTreeDelegate *m_delegate = nullptr;
};
