#include "Application.h"
#include "Fonts.h"
#include "Msg.h"
#include "data/DbError.h"
#include "util/Decimal.h"
#include <QLocale>

using namespace Qt::StringLiterals;

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setupLook();
}

void Application::setupLook()
{
    qRegisterMetaType<Decimal>();
    QApplication::setFont(Fonts::songti(13));
    // The program's own dates read yyyy-MM-dd; the desktop's settings stay as they are.
    QLocale loc(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(loc);
}

void Application::reportCurrentException()
{
    try {
        throw;
    } catch (const DbError &e) {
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
