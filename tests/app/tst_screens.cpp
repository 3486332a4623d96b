#include "Fixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "sales/CounterWindow.h"
#include "sales/SalesStatisticsWindow.h"
#include <QAbstractScrollArea>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {
bool control(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QGroupBox *>(w);
}

QString describe(const QWidget *w)
{
    QString text;
    if (auto *l = qobject_cast<const QLabel *>(w))
        text = l->text();
    else if (auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    return u"%1 %2 \"%3\" at %4,%5 %6x%7"_s.arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text)
        .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
}

// What a user would see as broken: a control sticking out of the widget it sits in, a
// text wider or taller than its control, two controls on top of each other.
QStringList layoutProblems(QWidget *top)
{
    QStringList out;
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(top) || w->objectName().startsWith(u"qt_"_s) || !control(w))
            continue;
        QWidget *p = w->parentWidget();
        const bool scrolls = p && p->parentWidget() && qobject_cast<QAbstractScrollArea *>(p->parentWidget());
        if (p && w != top && !scrolls && !p->rect().contains(w->geometry()))
            out << u"outside %1: %2"_s.arg(p->objectName(), describe(w));
        const QFontMetrics fm = w->fontMetrics();
        // A text is cut when it is wider than its room, or when its ink is taller (CJK
        // glyphs fill less than the font's line height, so that is not the measure).
        auto cut = [&](const QString &text, const QRect &room) {
            return fm.horizontalAdvance(text) > room.width() + 1 || fm.tightBoundingRect(text).height() > room.height();
        };
        if (auto *l = qobject_cast<QLabel *>(w); l && !l->wordWrap() && l->pixmap().isNull() && !l->text().isEmpty() &&
                                                 !Qt::mightBeRichText(l->text())) {
            const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            if (cut(l->text(), room))
                out << u"clipped text: "_s + describe(w);
        }
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->text().isEmpty()) {
            if (cut(b->text(), b->rect()))
                out << u"clipped button: "_s + describe(w);
        }
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)) {
            if (w->height() < fm.height() + 2)
                out << u"too low for its text: "_s + describe(w);
        }
    }
    // Controls side by side in one parent must not cover each other.
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(top) || !control(w) || w == top)
            continue;
        for (QObject *o : w->parentWidget()->children()) {
            auto *other = qobject_cast<QWidget *>(o);
            if (!other || other <= w || !other->isVisibleTo(top) || !control(other) || other->isWindow())
                continue;
            const QRect both = w->geometry().intersected(other->geometry());
            if (both.width() > 2 && both.height() > 2)
                out << u"overlap: %1 / %2"_s.arg(describe(w), describe(other));
        }
    }
    return out;
}

// Under the scale factor the parent set, on its 1920x1080 screen: the main window after a
// login, then the counter, then the sales statistics, each photographed into args[0] and
// checked. Prints the problems found, one a line, and exits with their number.
const int screens = TestMain::registerChild("screens", [](const QStringList &args) {
    const QString shots = args.value(0);
    QDir().mkpath(shots);
    int problems = 0;
    auto report = [&](const QString &name, QWidget *shown, QWidget *checked) {
        QCoreApplication::processEvents();
        shown->grab().save(shots + u"/"_s + name + u".png"_s);
        for (const QString &p : layoutProblems(checked)) {
            std::printf("%s: %s\n", qPrintable(name), qPrintable(p));
            ++problems;
        }
    };
    TestDb db;
    MsgSpy msgs;
    ShellSpy shell;
    db.dm()->operators->reopen(u"select * from yhsz where yhmc="_s + Sql::q(QString::fromUtf16(Schema::AdminName)));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    std::printf("screen %dx%d at %.2f\n", screen.width(), screen.height(), QGuiApplication::primaryScreen()->devicePixelRatio());
    MainWindow main;
    main.setGeometry(screen);
    main.show();
    report(u"main"_s, &main, &main);
    const std::pair<const char *, std::function<QWidget *()>> windows[] = {
        {"N302", [] { return static_cast<QWidget *>(counterWindow.data()); }},
        {"N403", [] { return static_cast<QWidget *>(salesStatisticsWindow.data()); }},
    };
    const QString names[] = {u"counter"_s, u"statistics"_s};
    int i = 0;
    for (const auto &[item, window] : windows) {
        main.findChild<QAction *>(QString::fromLatin1(item))->trigger();
        QCoreApplication::processEvents();
        QWidget *w = window();
        if (!w) {
            std::printf("%s: did not open\n", item);
            ++problems;
            continue;
        }
        QMdiSubWindow *sub = main.MdiArea->activeSubWindow();
        if (sub && !main.MdiArea->viewport()->rect().contains(sub->geometry())) {
            std::printf("%s: the window does not fit the work area\n", qPrintable(names[i]));
            ++problems;
        }
        report(names[i++], &main, w);
        main.MdiArea->closeAllSubWindows();
    }
    return problems;
});
} // namespace

class ScreensTest : public QObject {
    Q_OBJECT
private slots:
    // The check sees what a user would: a cut text, a cut caption, two buttons on top of
    // each other, a field sticking out of its panel; and nothing in a sound layout.
    void checkSeesFaults()
    {
        QWidget w;
        w.resize(300, 100);
        auto *text = new QLabel(u"销售出库单"_s, &w);
        text->setGeometry(0, 0, 20, 20);
        auto *a = new QPushButton(u"结帐-F7"_s, &w);
        a->setGeometry(40, 0, 100, 30);
        auto *b = new QPushButton(u"挂单"_s, &w);
        b->setGeometry(120, 10, 100, 30);
        auto *edit = new QLineEdit(&w);
        edit->setGeometry(250, 60, 100, 30);
        const QString found = layoutProblems(&w).join(u'\n');
        QVERIFY2(found.contains(u"clipped text: QLabel"_s) && found.contains(u"overlap:"_s) &&
                     found.contains(u"outside"_s) && found.count(u'\n') == 2,
                 qPrintable(found));

        QWidget sound;
        auto *row = new QHBoxLayout(&sound);
        row->addWidget(new QLabel(u"销售出库单"_s));
        row->addWidget(new QPushButton(u"结帐-F7"_s));
        row->addWidget(new QLineEdit);
        sound.show();
        QCOMPARE(layoutProblems(&sound).join(u'\n'), QString());
    }

    // A shop's 1920x1080 screen at 150 %: the main window, the counter and the sales
    // statistics lay out without a clipped text or two controls on top of each other.
    // The screenshots stay in build/screenshots to be looked at.
    void largerScreen()
    {
        QTemporaryDir tmp;
        QFile config(tmp.filePath(u"screen.json"_s));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(R"({"screens": [{"name": "shop", "x": 0, "y": 0, "width": 1920, "height": 1080,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.close();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen:configfile="_s + config.fileName());
        env.insert(u"QT_SCALE_FACTOR"_s, u"1.5"_s);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        const QString shots = QCoreApplication::applicationDirPath() + u"/../screenshots"_s;
        p.start(QCoreApplication::applicationFilePath(), {u"-child"_s, u"screens"_s, shots});
        QVERIFY(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAll());
        qInfo("%s", qPrintable(out));
        QVERIFY2(out.contains(u"screen 1280x720 at 1.50"_s), qPrintable(out));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(out));
        for (const char *name : {"main", "counter", "statistics"})
            QVERIFY(!QImage(shots + u"/%1.png"_s.arg(QLatin1String(name))).isNull());
    }
};

ODV_TEST(ScreensTest)
#include "tst_screens.moc"
