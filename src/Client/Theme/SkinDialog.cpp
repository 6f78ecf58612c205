/*
 * Builds a gallery of skin pictures and two combo boxes, and stores each change at once. The
 * constructor shows the stored choices first and connects the combo boxes afterwards, so merely
 * opening the dialog does not run their slots. Later each slot writes its setting before it emits
 * its signal, so a receiver that reads the settings back finds the new value. m_selectedItem
 * follows the one marked picture.
 */
#include "Theme/SkinDialog.h"

#include "Common/DialogEnabledKeeper.h"
#include "Theme/ThemeColors.h"

#include "MiniCentralArea.h"
#include "SkinItem.h"
#include "TinyTabWidget.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// The names are given here, so the store does not depend on those set on the application.
// QSettings cannot be copied; returning it by value relies on C++17 building it directly in the
// caller.
QSettings settingsStore()
{
    return QSettings(QStringLiteral("KR-NOLLA"), QStringLiteral("KR-ZOV"));
}

} // namespace

SkinDialog::SkinDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
{
    m_tabWidget = new QCanpool::TinyTabWidget;
    applyTinyTabColors(m_tabWidget);

    auto *area = new QCanpool::MiniCentralArea;
    auto *gallery = new QWidget;
    auto *grid = new QGridLayout(gallery);
    grid->setSpacing(15);
    grid->setContentsMargins(20, 10, 10, 10);

    const QString storedSkin = settingsStore().value(QStringLiteral("skin")).toString();
    const QStringList skinEntries = QDir(QStringLiteral(":/skin")).entryList();
    int placed = 0;
    for (const QString &entry : skinEntries) {
        if (!entry.startsWith(QLatin1String("skin")))
            continue;
        auto *item = new QCanpool::SkinItem;
        item->setMinimumHeight(150);
        item->setPixmapName(QStringLiteral(":/skin/%1").arg(entry));
        if (item->pixmapName() == storedSkin)
            m_selectedItem = item;
        m_items.append(item);
        connect(item, &QCanpool::SkinItem::clicked, this, &SkinDialog::slotItemClicked);
        // Three pictures to a row: the fifth has placed 4 and goes to row 1, column 1. Skipped
        // entries leave no gap, since placed counts only the items added.
        grid->addWidget(item, placed / 3, placed % 3);
        ++placed;
    }
    area->setWidget(gallery);
    m_tabWidget->addTab(area, tr("All page"));

    m_themeCombo = new QComboBox;
    const QStringList themeEntries = QDir(QStringLiteral(":/theme")).entryList();
    for (const QString &entry : themeEntries)
        m_themeCombo->addItem(themeName(QStringLiteral(":/theme/%1").arg(entry)), entry);
    // The stored theme is matched by its displayed name, not by its path, so of two themes with
    // the same name the first is shown.
    const int currentThemeIndex = m_themeCombo->findText(themeName(currentTheme()), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (currentThemeIndex >= 0)
        m_themeCombo->setCurrentIndex(currentThemeIndex);
    connect(m_themeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SkinDialog::slotThemeChanged);
    m_themeCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_styleCombo = new QComboBox;
    // The position in this list is the number stored as the style, so a new order would change the
    // meaning of settings already saved.
    m_styleCombo->addItems({tr("Window Style"), tr("Classic Style"), tr("Merged Style"), tr("Dialog Style")});
    const int style = readStyle();
    if (style != -1)
        m_styleCombo->setCurrentIndex(style);
    connect(m_styleCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &SkinDialog::slotStyleChanged);
    m_styleCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *form = new QFormLayout;
    form->setContentsMargins(10, 5, 10, 5);
    form->setSpacing(10);
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(tr("Theme:"), m_themeCombo);
    form->addRow(tr("Style:"), m_styleCombo);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_tabWidget);
    column->addLayout(form);
    setCentralWidget(content);

    // With no stored picture among the items the first one is marked, but nothing is written and
    // no signal goes out until a click.
    if (!m_selectedItem && !m_items.isEmpty())
        m_selectedItem = m_items.first();
    if (m_selectedItem)
        m_selectedItem->select(true);

    resize(800, 600);
    setWindowTitle(tr("Change Skin Center"));
    DialogEnabledKeeper::attach(this);
}

int SkinDialog::readStyle()
{
    return settingsStore().value(QStringLiteral("style"), 0).toInt();
}

const QList<QCanpool::SkinItem *> &SkinDialog::skinItems() const
{
    return m_items;
}

QCanpool::SkinItem *SkinDialog::selectedItem() const
{
    return m_selectedItem;
}

QComboBox *SkinDialog::themeComboBox() const
{
    return m_themeCombo;
}

QComboBox *SkinDialog::styleComboBox() const
{
    return m_styleCombo;
}

QCanpool::TinyTabWidget *SkinDialog::tabWidget() const
{
    return m_tabWidget;
}

void SkinDialog::slotItemClicked()
{
    auto *item = qobject_cast<QCanpool::SkinItem *>(sender());
    // A click on the picture already marked ends here, without a write or a signal.
    if (!item || item == m_selectedItem)
        return;
    if (m_selectedItem)
        m_selectedItem->select(false);
    item->select(true);
    m_selectedItem = item;
    const QString name = item->pixmapName();
    settingsStore().setValue(QStringLiteral("skin"), name);
    update();
    emit skinChanged(name);
}

void SkinDialog::slotThemeChanged(int index)
{
    const QString entry = m_themeCombo->itemData(index).toString();
    // The item data holds only the entry's name, so the resource path is put together again.
    // setTheme() stores it and loads the colours, and both are done before themeChanged() goes
    // out.
    setTheme(QStringLiteral(":/theme/%1").arg(entry));
    emit themeChanged();
}

void SkinDialog::slotStyleChanged(int index)
{
    settingsStore().setValue(QStringLiteral("style"), index);
    emit styleChanged(index);
}
