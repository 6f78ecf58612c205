/*
 * Keeps a row of buttons inside a list widget, each attached to a list item as its item widget.
 * Buttons are looked up by the id they carry, not by their row. m_currentId holds the id last
 * announced: a click emits currentIndexChanged only when it differs, while setCurrentIndex() emits
 * whenever it finds the id. Closing a button only emits deleteIndex; the row stays until
 * removeItem() or clear() is called.
 */
#include "ScreenSwitch/ScreenSwitchWidget.h"

#include "ScreenSwitch/ScreenSwitchButton.h"
#include "ui_ScreenSwitchWidget.h"

#include <QScrollBar>

ScreenSwitchWidget::ScreenSwitchWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ScreenSwitchWidget)
{
    ui->setupUi(this);
    ui->listWidget->setViewMode(QListView::IconMode);
    ui->listWidget->setFlow(QListView::LeftToRight);
    ui->listWidget->setIconSize(QSize(180, 32));
    ui->listWidget->setWrapping(false);
}

ScreenSwitchWidget::~ScreenSwitchWidget()
{
    delete ui;
}

QListWidget *ScreenSwitchWidget::listWidget() const
{
    return ui->listWidget;
}

ScreenSwitchButton *ScreenSwitchWidget::buttonAt(int row) const
{
    QListWidgetItem *item = ui->listWidget->item(row);
    return item ? qobject_cast<ScreenSwitchButton *>(ui->listWidget->itemWidget(item)) : nullptr;
}

void ScreenSwitchWidget::addItem(const QString &name, int id, bool closable)
{
    // Finds the first row whose button id differs from the row number. With ids 0, 1, 3 the new
    // button goes to row 2; with 0, 1, 2 it goes to the end.
    int position = 0;
    while (position < ui->listWidget->count()) {
        ScreenSwitchButton *button = buttonAt(position);
        if (!button || button->id() != position)
            break;
        ++position;
    }

    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(180, 32));
    // The item has to be in the list before a widget can be attached to it.
    ui->listWidget->insertItem(position, item);

    auto *button = new ScreenSwitchButton(name);
    button->setId(id);
    button->setCloseVisible(closable);
    // clicked comes from the user and not from setChecked(), so selecting by code does not pass
    // here. The id is captured now; a later setId() would not reach these handlers.
    connect(button, &QAbstractButton::clicked, this, [this, id] {
        if (id == m_currentId)
            return;
        m_currentId = id;
        emit currentIndexChanged(id);
    });
    connect(button, &ScreenSwitchButton::clickedToolButton, this, [this, id] { emit deleteIndex(id); });

    ui->listWidget->setItemWidget(item, button);
    ui->listWidget->scrollToItem(item, QAbstractItemView::EnsureVisible);
}

void ScreenSwitchWidget::clear()
{
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        if (ScreenSwitchButton *button = buttonAt(row)) {
            ui->listWidget->removeItemWidget(ui->listWidget->item(row));
            delete button;
        }
    }
    ui->listWidget->clear();
    // Forgetting the id lets a click on a newly added button with the same id be announced again.
    m_currentId = -1;
}

int ScreenSwitchWidget::currentIndex() const
{
    QListWidgetItem *item = ui->listWidget->currentItem();
    if (!item)
        return -1;
    auto *button = qobject_cast<ScreenSwitchButton *>(ui->listWidget->itemWidget(item));
    return button ? button->id() : -1;
}

// An unknown id changes nothing and emits nothing.
void ScreenSwitchWidget::setCurrentIndex(int id)
{
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        ScreenSwitchButton *button = buttonAt(row);
        if (!button || button->id() != id)
            continue;
        ui->listWidget->scrollToItem(ui->listWidget->item(row), QAbstractItemView::EnsureVisible);
        button->setChecked(true);
        m_currentId = id;
        emit currentIndexChanged(id);
        return;
    }
}

void ScreenSwitchWidget::setCurrentText(const QString &text)
{
    QListWidgetItem *item = ui->listWidget->currentItem();
    if (!item)
        return;
    if (auto *button = qobject_cast<ScreenSwitchButton *>(ui->listWidget->itemWidget(item)))
        button->setDisplayText(text);
}

void ScreenSwitchWidget::setItemText(int id, const QString &text)
{
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        ScreenSwitchButton *button = buttonAt(row);
        if (button && button->id() == id)
            button->setDisplayText(text);
    }
}

// Removes the first match and emits no currentIndexChanged, since checking by code raises no
// clicked.
void ScreenSwitchWidget::removeItem(int id)
{
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        ScreenSwitchButton *button = buttonAt(row);
        if (!button || button->id() != id)
            continue;
        // Checking it first takes the check from the others, so that none is checked
        // once it is gone.
        button->setChecked(true);
        // takeItem() hands the item over to the caller, so it must be deleted here.
        QListWidgetItem *item = ui->listWidget->takeItem(row);
        delete button;
        delete item;
        return;
    }
}

void ScreenSwitchWidget::on_toolButtonPageUp_clicked()
{
    QScrollBar *bar = ui->listWidget->horizontalScrollBar();
    // The scroll bar clamps the position, so paging past either end stops there.
    bar->setSliderPosition(bar->sliderPosition() - bar->pageStep());
}

void ScreenSwitchWidget::on_toolButtonPageDown_clicked()
{
    QScrollBar *bar = ui->listWidget->horizontalScrollBar();
    bar->setSliderPosition(bar->sliderPosition() + bar->pageStep());
}
