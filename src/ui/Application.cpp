#include "Application.h"
#include "ComboEnter.h"
#include "Fonts.h"
#include "Glyphs.h"
#include "Msg.h"
#include "data/DbError.h"
#include "util/Decimal.h"
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <malloc.h>

using namespace Qt::StringLiterals;

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // Large blocks (a big result's keys, a long read's buffers as they grow) get pages of
    // their own, which go back to the system when freed. Left to itself, the allocator
    // raises that limit to the largest block freed and keeps the later ones in its heap,
    // where a passing peak stays resident for the rest of the run.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    setupLook();
    Glyphs::install();
    installEventFilter(new ComboEnter(this));
}

void Application::setupLook()
{
    qRegisterMetaType<Decimal>();
    QApplication::setFont(Fonts::songti(13));
    // The program's own dates read yyyy-MM-dd; the desktop's settings stay as they are.
    QLocale loc(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(loc);
    loadQtTranslation();
}

bool Application::loadQtTranslation()
{
    // Qt's own texts (the standard buttons 是 / 否 / 确定 / 取消, the file and print dialogs,
    // the preview) in Chinese, as every text of the program is.
    static QPointer<QTranslator> qt;
    if (qt)
        return true;
    auto *t = new QTranslator(qApp);
    if (!t->load(u"qtbase_zh_CN"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qt = t;
    return true;
}

void Application::reportCurrentException()
{
    try {
        throw;
    } catch (const DbError &e) {
        if (e.isConnectionLost())
            // The work in flight went back with its transaction; what is on screen stays,
            // and the next action connects again once the server answers.
            Msg::error(u"与数据库服务器的连接已断开，本次操作没有保存任何内容。\n"
                       u"服务器恢复后再试一次即可，无需重新启动本软件。\n（%1）"_s.arg(e.message()));
        else
            Msg::error(e.message());
    } catch (const DecimalError &e) {
        Msg::warning(e.message());
    } catch (const std::exception &e) {
        Msg::error(QString::fromLocal8Bit(e.what()));
    }
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
    }
    return false;
}
