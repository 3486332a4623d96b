#pragma once
#include <QIcon>
#include <QList>
#include <QString>

// The pictures on buttons and actions, and the program's own icon.
//
// A glyph is named as in the desktop's icon naming ("document-print"): the desktop's icon
// theme draws it, and where it has none of that name the copy shipped in the program's
// resources does (taken from Breeze, LGPL-3+; the door of application-exit is our own).
// Windows ask by caption, so a button's picture always says what the button does.
namespace Glyphs {
struct Entry {
    QString caption;   // the button's text
    QString name;      // the glyph's name in icon themes
    QString picture;   // what the glyph shows (for the table in docs/glyphs.md)
};

// Every caption that gets a glyph, with the glyph it gets.
const QList<Entry> &table();

// The glyph of a caption; a null icon for a caption the table does not know.
QIcon forCaption(const QString &caption);
// The glyph of that name (from the theme, else from the program's resources).
QIcon icon(const QString &name);
// The name an icon was made with by icon() or forCaption(); empty for any other icon
// (a style's stock glyph, a picture drawn in code).
QString nameOf(const QIcon &icon);
// True when the program's resources hold a copy of the glyph.
bool hasFallback(const QString &name);

// The program's own icon: every window's icon and the desktop's.
QIcon appIcon();

// Once at start: the program's icon on every window, and where the desktop names no icon
// theme (a bare X session), the program's own theme that inherits Breeze.
void install();
} // namespace Glyphs
