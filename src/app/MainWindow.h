#pragma once
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QDate;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;

// The frame of the program: menus and toolbar that open every window, the status bar
// with the operator and the clock, the run-wide hidden fields, the permissions, and the
// exit with its backup offer.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QMenu *N1 = nullptr;
    QAction *N101 = nullptr;
    QAction *N102 = nullptr;
    QAction *N103 = nullptr;
    QAction *N104 = nullptr;
    QAction *N105 = nullptr;
    QAction *N106 = nullptr;
    QAction *N107 = nullptr;
    QAction *N108 = nullptr;
    QAction *N109 = nullptr;
    QAction *N110 = nullptr;
    QAction *N111 = nullptr;
    QAction *N112 = nullptr;   // the shop's file moved to a database server (administrator)
    QAction *N113 = nullptr;   // 操作日志, the audit trail (administrator)
    QAction *N114 = nullptr;   // 离线单据, bills the server refused from this counter (administrator)
    QMenu *N2 = nullptr;
    QAction *N201 = nullptr;
    QAction *N202 = nullptr;
    QAction *N203 = nullptr;
    QAction *N204 = nullptr;
    QAction *N205 = nullptr;
    QAction *N206 = nullptr;
    QMenu *N3 = nullptr;
    QAction *N301 = nullptr;
    QAction *N302 = nullptr;
    QAction *N303 = nullptr;
    QAction *N304 = nullptr;
    QAction *N305 = nullptr;
    QAction *N306 = nullptr;
    QMenu *N4 = nullptr;
    QAction *N401 = nullptr;
    QAction *N402 = nullptr;
    QAction *N403 = nullptr;
    QAction *N404 = nullptr;
    QAction *N405 = nullptr;
    QAction *N406 = nullptr;
    QAction *N407 = nullptr;
    QMenu *N7 = nullptr;
    QAction *N701 = nullptr;
    QAction *N702 = nullptr;
    QAction *N704 = nullptr;
    QAction *N705 = nullptr;
    QAction *N706 = nullptr;
    QAction *N707 = nullptr;
    QMenu *N8 = nullptr;
    QAction *N801 = nullptr;
    QAction *N802 = nullptr;
    QAction *N803 = nullptr;
    QAction *N804 = nullptr;
    QAction *N805 = nullptr;
    QAction *N806 = nullptr;
    QAction *N807 = nullptr;
    QAction *N809 = nullptr;
    QAction *N810 = nullptr;
    QAction *N10 = nullptr;

    QWidget *Panel1 = nullptr;
    QFrame *Bevel1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QMdiArea *MdiArea = nullptr;
    QList<QLabel *> StatusPanels;     // the four panels of StatusBar1
    // Hidden: what the session holds, for whoever looks at the frame (windows ask Session).
    QLabel *STyhm = nullptr;          // the operator's name
    QLabel *STkcsc = nullptr;         // "归零" / "不归零"
    QLabel *STkcjg = nullptr;         // "显示价格" / "不显价格"
    QTimer *Timer1 = nullptr;

    // The caption from the shop information (refreshed after the shop dialog closes).
    void refreshCaption();
    // Runs the show-time setup now: starts the session with the operator the login left in
    // operators, gates the menus by its rights, runs the birthday check.
    void FormShow();
    // Reopens members on the members whose lunar birthday key is that of today or one of
    // the next four days; when there are any, opens the birthday reminder. Answers
    // whether there were any.
    bool birthdayCheck(const QDate &today);
    bool birthdayCheck();
    // The lunar birthday keys of today + 0 … today + 4.
    static QStringList birthdayKeys(const QDate &today);
    // Opens the birthday reminder window; its unit sets this. Unset, nothing opens.
    static inline std::function<void()> openBirthdayReminder;
    // What the clock panel shows for a moment in time.
    static QString clockText(const QDateTime &t);

    // The window an item opens; items without one stay in the menu and open nothing.
    void bindItem(QAction *item, std::function<void()> open);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void bindWindows();
    void moveToServer();
    void applyPermissions();
    void Timer1Timer();
    bool m_shown = false;
    bool m_closing = false;
};

extern MainWindow *Fmain1;
