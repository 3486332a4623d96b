#include "Fixture.h"
#include "TestMain.h"
#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "print/LabelSetup.h"
#include "ui/Glyphs.h"
#include "ui/Modal.h"
#include <QDirIterator>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {
// A button or action that shows a glyph, where it was found.
struct Shown {
    QString window;
    QString object;
    QString caption;
    QIcon icon;
};

QString captionOf(const QString &text, const QString &tip)
{
    QString c = text.isEmpty() ? tip : text;
    return c.remove(u'&');
}

// Qt's own parts: named qt_…, or inside Qt's file dialog (which draws with the theme).
bool qtsOwn(const QObject *o)
{
    if (o->objectName().startsWith(u"qt_"_s))
        return true;
    for (const QObject *p = o->parent(); p; p = p->parent())
        if (qobject_cast<const QFileDialog *>(p))
            return true;
    return false;
}

// The glyph-bearing buttons and actions of a window.
void collect(QWidget *w, const QString &window, QList<Shown> &out)
{
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        if (!b->icon().isNull() && !qtsOwn(b))
            out << Shown{window, b->objectName(), captionOf(b->text(), b->toolTip()), b->icon()};
    }
    for (QAction *a : w->findChildren<QAction *>()) {
        if (!a->icon().isNull() && !qtsOwn(a))
            out << Shown{window, a->objectName(), captionOf(a->text(), a->toolTip()), a->icon()};
    }
}

// Every window the menus open (dialogs through the modal runner, child windows in the
// work area), the main window, the login and the label set-up, logged in as the
// administrator so that nothing is gated.
QList<Shown> everyWindow(QStringList *childIcons = nullptr)
{
    QList<Shown> out;
    TestDb db;
    MsgSpy msgs;
    ShellSpy shell;
    db.dm()->operators->reopen(u"select * from yhsz where yhmc="_s + Sql::q(QString::fromUtf16(Schema::AdminName)));
    MainWindow main;
    main.show();
    collect(&main, u"主窗口"_s, out);
    Modal::setHook([&](QDialog *d) {
        collect(d, d->windowTitle(), out);
        if (childIcons && d->windowIcon().cacheKey() != Glyphs::appIcon().cacheKey())
            *childIcons << d->windowTitle();
    });
    // The exits end the program; the move to a server asks for its connection string first.
    const QStringList skipped = {u"N111"_s, u"N10"_s, u"N112"_s};
    for (QMenu *menu : main.menuBar()->findChildren<QMenu *>()) {
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || a->menu() || skipped.contains(a->objectName()))
                continue;
            a->trigger();
            QCoreApplication::processEvents();
        }
    }
    for (QMdiSubWindow *sub : main.MdiArea->subWindowList()) {
        collect(sub->widget(), sub->widget()->windowTitle(), out);
        if (childIcons && sub->windowIcon().cacheKey() != Glyphs::appIcon().cacheKey())
            *childIcons << sub->widget()->windowTitle();
    }
    Modal::setHook({});
    main.MdiArea->closeAllSubWindows();
    {
        LoginWindow login;
        collect(&login, login.windowTitle(), out);
    }
    {
        LabelSetup labels(nullptr, {});
        collect(&labels, labels.windowTitle(), out);
    }
    return out;
}

// The pictures a style draws for its stock icons, at the size a toolbar shows.
QList<QImage> stockPictures()
{
    QList<QImage> out;
    for (int sp = 0; sp <= QStyle::SP_LineEditClearButton; ++sp) {
        const QIcon i = QApplication::style()->standardIcon(QStyle::StandardPixmap(sp));
        if (!i.isNull())
            out << i.pixmap(22).toImage();
    }
    return out;
}
} // namespace

class GlyphsTest : public QObject {
    Q_OBJECT
private slots:
    // Every button and action that shows a picture takes a glyph of ours, the one its
    // caption asks for, drawable from the program's own copy, and no style's stock picture;
    // every window carries the program's icon. The list is printed, and docs/glyphs.md
    // holds the same table.
    void everyGlyphMeansItsAction()
    {
        QStringList foreignIcons;
        const QList<Shown> shown = everyWindow(&foreignIcons);
        QVERIFY2(foreignIcons.isEmpty(), qPrintable(u"without the program's icon: "_s + foreignIcons.join(u", "_s)));
        QVERIFY(shown.size() > 60);
        const QList<QImage> stock = stockPictures();
        QMap<QString, QSet<QString>> windowsOf;   // "caption|glyph" → windows
        for (const Shown &s : shown) {
            const QString where = s.window + u" / "_s + s.object + u" "_s + s.caption;
            const QString name = Glyphs::nameOf(s.icon);
            qInfo("%s -> %s", qPrintable(where), qPrintable(name));
            QVERIFY2(!name.isEmpty(), qPrintable(where + u": a picture that is not a glyph"_s));
            QVERIFY2(Glyphs::hasFallback(name), qPrintable(where + u": no copy of "_s + name));
            const QIcon expected = Glyphs::forCaption(s.caption);
            if (!expected.isNull())
                QVERIFY2(Glyphs::nameOf(expected) == name, qPrintable(where + u": "_s + name));
            const QImage picture = s.icon.pixmap(22).toImage();
            QVERIFY2(!picture.isNull(), qPrintable(where + u": draws nothing"_s));
            QVERIFY2(!stock.contains(picture), qPrintable(where + u": a style's stock picture"_s));
            windowsOf[s.caption + u'|' + name].insert(s.window);
        }

        // The table in docs/ is this list.
        QString table = u"| 按钮 | glyph | picture | windows |\n|---|---|---|---|\n"_s;
        for (auto it = windowsOf.cbegin(); it != windowsOf.cend(); ++it) {
            const QString caption = it.key().section(u'|', 0, 0);
            const QString name = it.key().section(u'|', 1);
            QString picture;
            for (const Glyphs::Entry &e : Glyphs::table())
                if (e.name == name && (picture.isEmpty() || e.caption == caption))
                    picture = e.picture;
            QStringList windows = it.value().values();
            windows.sort();
            table += u"| %1 | `%2` | %3 | %4 |\n"_s.arg(caption, name, picture, windows.join(u"、"_s));
        }
        QFile doc(QStringLiteral(ODV_SOURCE_DIR "/docs/glyphs.md"));
        QVERIFY(doc.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(doc.readAll());
        const QString begin = u"<!-- table -->\n"_s, end = u"<!-- end of table -->"_s;
        const QString inDoc = text.section(begin, 1).section(end, 0, 0);
        if (inDoc != table) {
            QFile out(QCoreApplication::applicationDirPath() + u"/glyphs-table.md"_s);
            if (out.open(QIODevice::WriteOnly))
                out.write(table.toUtf8());
            QFAIL(qPrintable(u"docs/glyphs.md differs from the buttons found; the table found is in "_s + out.fileName()));
        }
    }

    // The pictures the buttons of the lists are known by.
    void meanings_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("print") << u"打印"_s << u"document-print"_s;
        QTest::newRow("preview") << u"预览"_s << u"document-print-preview"_s;
        QTest::newRow("export") << u"导出"_s << u"document-export"_s;
        QTest::newRow("query") << u"查询"_s << u"edit-find"_s;
        QTest::newRow("add") << u"新增"_s << u"list-add"_s;
        QTest::newRow("modify") << u"修改"_s << u"document-edit"_s;
        QTest::newRow("delete") << u"删除"_s << u"edit-delete"_s;
        QTest::newRow("exit") << u"退出"_s << u"application-exit"_s;
        QTest::newRow("close") << u"关闭"_s << u"window-close"_s;
    }
    void meanings()
    {
        QFETCH(QString, caption);
        QFETCH(QString, glyph);
        QCOMPARE(Glyphs::nameOf(Glyphs::forCaption(caption)), glyph);
        // The program's own copy draws where the desktop's theme has none.
        QVERIFY(!QIcon(u":/glyphs/%1.svg"_s.arg(glyph)).pixmap(22).isNull());
    }

    // No window asks the style for a stock picture: a window the walk above does not open
    // would otherwise slip through.
    void noStockPicturesInTheSources()
    {
        QStringList found;
        QDirIterator it(QStringLiteral(ODV_SOURCE_DIR "/src"), {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            if (text.contains(u"standardIcon("_s) || text.contains(u"standardPixmap("_s))
                found << f.fileName();
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u", "_s)));
    }
};

ODV_TEST(GlyphsTest)
#include "tst_glyphs.moc"
