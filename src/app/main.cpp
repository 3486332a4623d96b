// The start: splash, data module, main window, login, event loop.
#include "admin/logic/MoveToServer.h"
#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/StartForms.h"
#include "app/Startup.h"
#include "data/DataModule.h"
#include "ui/Application.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include "ui/Msg.h"
#include "util/AppPaths.h"
#include "util/DatabaseChoice.h"
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // ordavin --move-to-server "<connection string>": the file beside the program copied
    // into an empty database on a server, the comparison printed; no window opens.
    const QStringList args = QCoreApplication::arguments();
    if (const qsizetype at = args.indexOf(u"--move-to-server"_s); at >= 0) {
        if (at + 1 >= args.size()) {
            std::fprintf(stderr, "usage: ordavin --move-to-server \"host=... dbname=... user=...\"\n");
            return 2;
        }
        if (!Startup::claimDatabase())
            return 1;
        const MoveToServer::Result r = MoveToServer::run(AppPaths::databasePath(), args[at + 1]);
        std::printf("%s\n", r.report().toUtf8().constData());
        return r.ok ? 0 : 1;
    }
    // A second copy on the same database stops here, before it opens or shows anything.
    if (!Startup::claimDatabase())
        return 0;

    auto *splash = new SplashWindow;
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    QElapsedTimer shown;
    shown.start();

    // The task-bar title. (Not the display name: that would be appended to every caption.)
    QApplication::setApplicationName(u"Ordavin软件家纺床品版"_s);

    // On a server the login comes first: the operator's own role opens the database.
    const bool server = DatabaseChoice::usesServer();
    if (server) {
        if (const QString why = DatabaseChoice::settingsProblem(); !why.isEmpty()) {
            delete splash;
            Msg::error(why, u"错误"_s);
            return 1;
        }
        Startup::waitUntil(shown, 1000);
        splash->hide();
        LoginWindow login;
        if (login.exec() != QDialog::Accepted || login.endProgram()) {
            delete splash;
            delete DM1;
            return 0;
        }
    }
    DataModule *dm = server ? DM1 : Startup::openDataModule();
    if (!dm) {
        delete splash;
        return 1;
    }

    MainWindow *main = nullptr;
    try {
        main = new MainWindow;
    } catch (...) {
        delete splash;
        delete dm;
        return 1;
    }
    createStartForms();

    Startup::waitUntil(shown, 1000);   // the splash shows for at least a second
    splash->hide();
    delete splash;

    bool loggedIn = server;
    if (!server) {
        LoginWindow login;
        loggedIn = login.exec() == QDialog::Accepted && !login.endProgram();
    }
    if (!loggedIn) {
        delete main;
        delete dm;
        return 0;
    }
    // Fill the screen also where no window manager honours the maximised state.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    int rc = app.exec();
    delete main;
    delete dm;
    return rc;
}
