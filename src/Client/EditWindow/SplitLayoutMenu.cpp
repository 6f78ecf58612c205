/*
 * Builds a menu from a fixed table of layout ids, texts and icons, and reports a click as
 * layoutChosen with the id. Each entry carries its id as action data, by which action and
 * markLayout find it again. Qt toggles a checkable entry on a click, so the marks are right again
 * only once markLayout has been called with the layout in force.
 */
#include "EditWindow/SplitLayoutMenu.h"

#include <QCoreApplication>

namespace {

struct Entry {
    int id;
    // Untranslated source text; the constructor looks it up in the same context the table names,
    // and the two must agree.
    const char *text;
    const char *icon;
};

// The menu's order; the texts are the page's.
const Entry Entries[] = {
    {0, QT_TRANSLATE_NOOP("EditWindow", "自由拼接"), ":/icons/resource/icons/split-style.png"},
    {2, QT_TRANSLATE_NOOP("EditWindow", "整屏模式"), ":/icons/resource/icons/split-style1.png"},
    {3, QT_TRANSLATE_NOOP("EditWindow", "2画面1"), ":/icons/resource/icons/split-style2.png"},
    {4, QT_TRANSLATE_NOOP("EditWindow", "2画面2"), ":/icons/resource/icons/split-style3.png"},
    {5, QT_TRANSLATE_NOOP("EditWindow", "4画面1"), ":/icons/resource/icons/split-style4.png"},
    {6, QT_TRANSLATE_NOOP("EditWindow", "4画面2"), ":/icons/resource/icons/split-style5.png"},
    {7, QT_TRANSLATE_NOOP("EditWindow", "4画面3"), ":/icons/resource/icons/split-style6.png"},
    {8, QT_TRANSLATE_NOOP("EditWindow", "6画面"), ":/icons/resource/icons/split-style7.png"},
    {9, QT_TRANSLATE_NOOP("EditWindow", "9画面"), ":/icons/resource/icons/split-style8.png"},
    {1, QT_TRANSLATE_NOOP("EditWindow", "自定义"), ":/icons/resource/icons/split-style-custom.png"},
};

} // namespace

SplitLayoutMenu::SplitLayoutMenu(QWidget *parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("splitLayoutMenu"));
    for (const Entry &entry : Entries) {
        QAction *item = addAction(QIcon(QLatin1String(entry.icon)), QCoreApplication::translate("EditWindow", entry.text));
        item->setCheckable(true);
        item->setData(entry.id);
        const int id = entry.id;
        // Qt emits triggered for a click but not for setChecked, so markLayout can set the marks
        // without announcing a choice.
        connect(item, &QAction::triggered, this, [this, id] { emit layoutChosen(id); });
    }
}

QAction *SplitLayoutMenu::action(int layout) const
{
    const QList<QAction *> items = actions();
    for (QAction *item : items) {
        if (item->data().toInt() == layout)
            return item;
    }
    return nullptr;
}

QIcon SplitLayoutMenu::markLayout(int layout)
{
    // Stays a null icon when no entry has this id; all marks are then cleared.
    QIcon icon;
    const QList<QAction *> items = actions();
    for (QAction *item : items) {
        const bool current = item->data().toInt() == layout;
        item->setChecked(current);
        if (current)
            icon = item->icon();
    }
    return icon;
}
