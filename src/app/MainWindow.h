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

    QMenu *systemMenu = nullptr;
    QAction *shopInfoAction = nullptr;
    QAction *operatorsAction = nullptr;
    QAction *systemSeparator1 = nullptr;
    QAction *clearDataAction = nullptr;
    QAction *backupAction = nullptr;
    QAction *restoreAction = nullptr;
    QAction *compactAction = nullptr;
    QAction *systemSeparator2 = nullptr;
    QAction *lockAction = nullptr;
    QAction *changePasswordAction = nullptr;
    QAction *quitAction = nullptr;
    QAction *moveToServerAction = nullptr;   // the shop's file moved to a database server (administrator)
    QAction *auditLogAction = nullptr;   // 操作日志, the audit trail (administrator)
    QAction *refusedBillsAction = nullptr;   // 离线单据, bills the server refused from this counter (administrator)
    QMenu *dataMenu = nullptr;
    QAction *goodsAction = nullptr;
    QAction *suppliersAction = nullptr;
    QAction *membersAction = nullptr;
    QAction *employeesAction = nullptr;
    QAction *dataSeparator = nullptr;
    QAction *giftsAction = nullptr;
    QMenu *businessMenu = nullptr;
    QAction *purchasesAction = nullptr;
    QAction *salesCounterAction = nullptr;
    QAction *stockInAction = nullptr;
    QAction *stockOutAction = nullptr;
    QAction *businessSeparator = nullptr;
    QAction *pointsExchangeAction = nullptr;
    QMenu *queriesMenu = nullptr;
    QAction *salesBillsAction = nullptr;
    QAction *salesDetailAction = nullptr;
    QAction *salesStatisticsAction = nullptr;
    QAction *commissionAction = nullptr;
    QAction *queriesSeparator = nullptr;
    QAction *purchaseStatisticsAction = nullptr;
    QAction *stockViewAction = nullptr;
    QMenu *financeMenu = nullptr;
    QAction *payablesAction = nullptr;
    QAction *receivablesAction = nullptr;
    QAction *shopRepaymentsAction = nullptr;
    QAction *customerRepaymentsAction = nullptr;
    QAction *financeSeparator = nullptr;
    QAction *incomeExpenseAction = nullptr;
    QMenu *helpMenu = nullptr;
    QAction *calculatorAction = nullptr;
    QAction *capitalsAction = nullptr;
    QAction *helpSeparator1 = nullptr;
    QAction *manualAction = nullptr;
    QAction *faqAction = nullptr;
    QAction *workflowChartAction = nullptr;
    QAction *helpSeparator2 = nullptr;
    QAction *websiteAction = nullptr;
    QAction *aboutAction = nullptr;
    QAction *quitBarAction = nullptr;

    QWidget *toolPanel = nullptr;
    QFrame *toolBevel = nullptr;
    QToolButton *suppliersButton = nullptr;
    QToolButton *membersButton = nullptr;
    QToolButton *goodsButton = nullptr;
    QToolButton *purchasesButton = nullptr;
    QToolButton *salesButton = nullptr;
    QToolButton *stockButton = nullptr;
    QMdiArea *MdiArea = nullptr;
    QList<QLabel *> StatusPanels;     // the four panels of StatusBar1
    // Hidden: what the session holds, for whoever looks at the frame (windows ask Session).
    QLabel *STyhm = nullptr;          // the operator's name
    QLabel *STkcsc = nullptr;         // "归零" / "不归零"
    QLabel *STkcjg = nullptr;         // "显示价格" / "不显价格"
    QTimer *clockTimer = nullptr;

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
    void showClock();
    bool m_shown = false;
    bool m_closing = false;
};

extern MainWindow *Fmain1;
