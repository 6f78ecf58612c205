/*
 * Keeps at most one attribute editor in the dock: setNode retires the old editor, then puts the
 * newly made one at the top of the layout.
 */
#include "EditWindow/EditWindowAttributWidget.h"

#include "ui_EditWindowAttributWidget.h"

#include "UINodeAttrControl.h"

EditWindowAttributWidget::EditWindowAttributWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::EditWindowAttributWidget)
{
    ui->setupUi(this);
}

EditWindowAttributWidget::~EditWindowAttributWidget()
{
    delete ui;
}

void EditWindowAttributWidget::setNode(NDNodeBase *node)
{
    // The old editor may be the sender of the change that led here.
    if (m_nodeWidget) {
        m_nodeWidget->hide();
        m_nodeWidget->deleteLater();
        m_nodeWidget = nullptr;
    }
    QWidget *editor = UINodeAttrControl::createNodeWidget(node);
    // The old editor is already let go here, so nodeWidget() returns null for such a node.
    if (!editor)
        return;
    ui->verticalLayout_main->insertWidget(0, editor);
    m_nodeWidget = editor;
}
