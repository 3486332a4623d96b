/*
 * Hands out button icons by glyph name. icon looks a name up in the desktop theme, falls back to a
 * resource SVG, and caches the result. forCaption maps a button caption to a name through a fixed
 * table, and nameOf turns an icon back into the name it was made with through its cache key.
 * install sets the window icon and, where the theme is empty or hicolor, points Qt at the
 * program's own theme. Both caches live in function statics shared by every caller.
 */
#include "Glyphs.h"
#include <QApplication>
#include <QFile>
#include <QHash>

using namespace Qt::StringLiterals;

namespace Glyphs {
namespace {
// Icons handed out, by name: copies share their cache key, which names them again.
QHash<QString, QIcon> &made()
{
    // Keyed by glyph name, so captions that share a name, such as 保存 and 备份, share one icon.
    static QHash<QString, QIcon> icons;
    return icons;
}

QHash<qint64, QString> &names()
{
    // Filled by icon alongside made, so every icon it returns can be named again by nameOf.
    static QHash<qint64, QString> byKey;
    return byKey;
}

QString fallbackPath(const QString &name) { return u":/glyphs/%1.svg"_s.arg(name); }
} // namespace

const QList<Entry> &table()
{
    static const QList<Entry> entries = {
        {u"新增"_s, u"list-add"_s, u"plus"_s},
        {u"修改"_s, u"document-edit"_s, u"pencil"_s},
        {u"删除"_s, u"edit-delete"_s, u"bin"_s},
        {u"查询"_s, u"edit-find"_s, u"magnifier"_s},
        {u"查单"_s, u"edit-find"_s, u"magnifier"_s},
        {u"打印"_s, u"document-print"_s, u"printer"_s},
        {u"打印标签"_s, u"tag"_s, u"price tag"_s},
        {u"预览"_s, u"document-print-preview"_s, u"page with a magnifier"_s},
        {u"导出"_s, u"document-export"_s, u"page with an arrow going out"_s},
        {u"导入"_s, u"document-import"_s, u"page with an arrow coming in"_s},
        {u"关闭"_s, u"window-close"_s, u"window's close cross"_s},
        {u"退出"_s, u"application-exit"_s, u"open door with an arrow leaving"_s},
        {u"看图"_s, u"image-x-generic"_s, u"picture"_s},
        {u"审核"_s, u"dialog-ok-apply"_s, u"tick"_s},
        {u"反审"_s, u"edit-undo"_s, u"arrow turning back"_s},
        {u"统计"_s, u"view-statistics"_s, u"bar chart"_s},
        {u"明细"_s, u"view-list-details"_s, u"list with lines"_s},
        {u"图表"_s, u"office-chart-line"_s, u"line chart"_s},
        {u"保存图片"_s, u"document-save"_s, u"floppy disk"_s},
        {u"保存"_s, u"document-save"_s, u"floppy disk"_s},
        {u"备份"_s, u"document-save"_s, u"floppy disk"_s},
        {u"恢复"_s, u"document-revert"_s, u"page with an arrow turning back"_s},
        {u"确定"_s, u"dialog-ok"_s, u"tick"_s},
        {u"取消"_s, u"dialog-cancel"_s, u"struck-out circle"_s},
        {u"解锁"_s, u"object-unlocked"_s, u"open padlock"_s},
        {u"授权"_s, u"dialog-ok-apply"_s, u"tick"_s},
        {u"全选"_s, u"edit-select-all"_s, u"every box selected"_s},
        {u"全否"_s, u"edit-select-none"_s, u"selection struck out"_s},
        {u"权限"_s, u"security-high"_s, u"shield"_s},
        {u"压缩"_s, u"archive-insert"_s, u"zipped box"_s},
        {u"清除"_s, u"edit-clear-all"_s, u"broom"_s},
        {u"归零"_s, u"edit-clear"_s, u"clear key"_s},
        {u"换算"_s, u"accessories-calculator"_s, u"calculator"_s},
        {u"补货"_s, u"list-add"_s, u"plus"_s},
        {u"今天生日"_s, u"view-calendar-birthday"_s, u"birthday cake"_s},
        {u"明天生日"_s, u"view-calendar-birthday"_s, u"birthday cake"_s},
        {u"后天生日"_s, u"view-calendar-birthday"_s, u"birthday cake"_s},
        {u"第四天生日"_s, u"view-calendar-birthday"_s, u"birthday cake"_s},
        {u"第五天生日"_s, u"view-calendar-birthday"_s, u"birthday cake"_s},
        {u"选择文件"_s, u"document-open"_s, u"open folder"_s},
        {u"打开模版"_s, u"x-office-spreadsheet"_s, u"spreadsheet"_s},
        {u"厂商"_s, u"view-bank"_s, u"building with columns"_s},
        {u"会员"_s, u"system-users"_s, u"two people"_s},
        {u"商品"_s, u"view-barcode"_s, u"barcode"_s},
        {u"采购"_s, u"mail-folder-inbox"_s, u"tray taking things in"_s},
        {u"销售"_s, u"amarok_cart_view"_s, u"shopping bag"_s},
        {u"库存"_s, u"package-x-generic"_s, u"packed box"_s},
    };
    return entries;
}

QIcon icon(const QString &name)
{
    // A cached icon is returned as a copy with the same cache key, which keeps nameOf working for
    // it.
    auto it = made().constFind(name);
    if (it != made().constEnd())
        return *it;
    // The theme is asked first; the resource path from fallbackPath is used only when the theme
    // has no icon of that name.
    QIcon i = QIcon::fromTheme(name, QIcon(fallbackPath(name)));
    made().insert(name, i);
    names().insert(i.cacheKey(), name);
    return i;
}

QIcon forCaption(const QString &caption)
{
    // Linear scan in table order; the first entry with that caption wins.
    for (const Entry &e : table())
        if (e.caption == caption)
            return icon(e.name);
    return {};
}

// A null icon, or one whose key icon never recorded, gives an empty name.
QString nameOf(const QIcon &i) { return i.isNull() ? QString() : names().value(i.cacheKey()); }

bool hasFallback(const QString &name) { return QFile::exists(fallbackPath(name)); }

QIcon appIcon()
{
    // Built once on the first call and shared afterwards.
    static const QIcon i(u":/ordavin.svg"_s);
    return i;
}

void install()
{
    QApplication::setWindowIcon(appIcon());
    // The desktop file's name, so that a Wayland session finds the program's entry.
    QGuiApplication::setDesktopFileName(u"ordavin"_s);
    const QString theme = QIcon::themeName();
    // Only an empty or hicolor theme is replaced, so a theme the desktop has chosen keeps drawing
    // the glyphs.
    if (theme.isEmpty() || theme == u"hicolor"_s) {
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << u":/theme"_s);
        QIcon::setThemeName(u"ordavin"_s);
    }
}
} // namespace Glyphs
