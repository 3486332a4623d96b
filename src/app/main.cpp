// The start: splash, data module, main window, login, event loop.
#include "admin/logic/MoveToServer.h"
#include "app/AboutDialog.h"
#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "app/OfflineLogin.h"
#include "app/SplashWindow.h"
#include "app/StartForms.h"
#include "app/Startup.h"
#include "data/DataModule.h"
#include "sales/LinkStatusLabel.h"
#include "sales/logic/CounterLink.h"
#include "ui/Application.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include "ui/Msg.h"
#include "util/AppPaths.h"
#include "util/DatabaseChoice.h"
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {
const char Help[] =
    "用法：ordavin [选项]\n"
    "Ordavin 家纺床品版：商品、库存、会员、销售、采购、往来账与收支的门店管理软件。\n"
    "\n"
    "选项：\n"
    "  -h, --help                 显示本帮助并退出\n"
    "  -v, --version              显示版本并退出\n"
    "  --move-to-server \"连接串\"   把本机数据文件复制到数据库服务器上的空数据库，\n"
    "                             打印逐表核对结果后退出，不打开窗口\n"
    "                             （例如 \"host=shop-server dbname=shop user=owner\"）\n"
    "\n"
    "数据文件夹：从 /usr/bin 启动时为 ~/.local/share/ordavin（首次启动时建立数据库），\n"
    "否则为程序所在的文件夹。其中的 ordavin.ini 可指定数据库服务器。\n"
    "环境变量 ODV_RECEIPT_DEVICE：小票打印机的设备（默认 /dev/usb/lp0）。\n"
    "Qt 的通用选项（-platform、-style 等）同样可用。详见 man ordavin。\n";
} // namespace

int main(int argc, char **argv)
{
    // Answered before anything graphic starts, so that they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v")) {
            std::printf("ordavin %s\n", AboutDialog::version().toUtf8().constData());
            return 0;
        }
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(Help, stdout);
            return 0;
        }
    }
    Application app(argc, argv);
    // The data folder's name (~/.local/share/ordavin); the task-bar title comes later.
    QCoreApplication::setApplicationName(u"ordavin"_s);
    QCoreApplication::setApplicationVersion(AboutDialog::version());
    Startup::chooseDataFolder();
    // ordavin --move-to-server "<connection string>": the file in the data folder copied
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
    // A counter on a server sells on from its copy while the server is away.
    if (server)
        new LinkStatusLabel(main->statusBar(), CounterLink::start(OfflineLogin::used()));
    main->showMaximized();
    int rc = app.exec();
    delete main;
    CounterLink::stop();
    delete dm;
    return rc;
}
