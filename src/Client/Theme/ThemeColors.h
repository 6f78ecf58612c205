#pragma once

#include <QColor>
#include <QFileInfoList>
#include <QString>

namespace QCanpool {
class TinyTabWidget;
}

// Process-wide theme colours, named like the keys of the theme files' group "Colors".
extern QColor FancyBarHoverColor;
extern QColor FancyBarPressColor;
extern QColor FancyBarTextColor;
extern QColor FancyBarBackgroundColor;
extern QColor FancyTabHoverColor;
extern QColor FancyTabPressColor;
extern QColor FancyTabTextColor;
extern QColor FancyTabSelectedTextColor;
extern QColor FancyTabBackgroundColor;
extern QColor TinyTabHoverColor;
extern QColor TinyTabPressColor;
extern QColor TinyTabTextColor;
extern QColor TinyTabSelectedTextColor;
extern QColor TinyTabBackgroundColor;
extern QColor TinyTabNormalColor;
extern QColor TinyTabSlideColor;
extern QColor AppBackgroundColor;
extern QColor AppForegroundColor;

// Loads the theme named by the setting "theme" (see currentTheme).
void initTheme();
// Reads the eighteen colours of a theme file; a colour the file lacks (or holds in a
// malformed form) takes its built-in value. A missing file changes nothing; a damaged
// one (unreadable, far too large, holding a serialised object) gives every colour its
// built-in value and logs why.
void loadThemeColors(const QString &path);
// Stores the theme path in the setting "theme" and loads its colours.
void setTheme(const QString &path);
// The setting "theme", default ":/theme/defaulttheme".
QString currentTheme();
// The key ThemeName of the group Name; empty when the file does not exist.
QString themeName(const QString &path);
// Theme files (*.cptheme, *.ini) of the folder "<program folder>/../share/jov/theme".
QFileInfoList themeFiles();
// The folder themeFiles looks in.
QString themeFolder();
// The built-in value of a colour key; invalid for an unknown key.
QColor builtInThemeColor(const QString &key);
// The current value of a colour key; invalid for an unknown key.
QColor themeColor(const QString &key);
// The eighteen keys in file order.
QStringList themeColorKeys();
// Every colour back to its built-in value.
void restoreBuiltInThemeColors();
// Gives a tab widget the seven tab colours of the current theme.
void applyTinyTabColors(QCanpool::TinyTabWidget *tabWidget);
