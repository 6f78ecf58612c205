/*
 * Builds the panel from a search field and a UINodeTreeView and joins them: text typed in the
 * field reaches onTextChanged(), which hands it to the tree's filter.
 */
#include "UINodeTreeWidget.h"

#include "CustomStyleConfig.h"
#include "UICustomLineEdit.h"
#include "UINodeTreeView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

UINodeTreeWidget::UINodeTreeWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(2);
    mainLayout->setContentsMargins(2, 2, 2, 2);

    // Widgets made here without a parent get one when the layouts of this panel take them, so Qt
    // frees them with it.
    auto *bar = new QWidget;
    CustomStyleConfig::getInstance()->setCurrentStyle(bar, QStringLiteral("BottomLineWidget"), false);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    barLayout->setSpacing(0);
    barLayout->addWidget(new QLabel(tr("Search Node:")));
    m_searchEdit = new UICustomLineEdit;
    m_searchEdit->setCloseButtonEnable(true);
    barLayout->addWidget(m_searchEdit);

    m_treeView = new UINodeTreeView;
    mainLayout->addWidget(bar);
    mainLayout->addWidget(m_treeView);

    // Connected last, once m_treeView exists for the slot to use.
    connect(m_searchEdit, &UICustomLineEdit::currentTextChanged, this, &UINodeTreeWidget::onTextChanged);
}

UICustomLineEdit *UINodeTreeWidget::searchEdit() const
{
    return m_searchEdit;
}

UINodeTreeView *UINodeTreeWidget::treeView() const
{
    return m_treeView;
}

void UINodeTreeWidget::onTextChanged(QString text)
{
    m_treeView->setFilterString(text);
}
