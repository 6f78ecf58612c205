#pragma once

#include <QPointer>
#include <QWidget>

namespace Ui {
class EditWindowAttributWidget;
}

class NDNodeBase;

// The right dock of the wall editing page: the attribute editor of the
// selected canvas item (or of the canvas itself).
class EditWindowAttributWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EditWindowAttributWidget(QWidget *parent = nullptr);
    ~EditWindowAttributWidget() override;

    // Replaces the editor by one for node; a node the attribute library makes
    // no editor for leaves the dock empty.
    void setNode(NDNodeBase *node);
    QWidget *nodeWidget() const { return m_nodeWidget.data(); }

private:
    Ui::EditWindowAttributWidget *ui = nullptr;
    QPointer<QWidget> m_nodeWidget;
};
