#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

class QProgressDialog;
class QWidget;

// Work that may take a while on a large shop (a statistics run over the whole history, a
// query, an import, zeroing, a backup): the busy cursor at once and, when it lasts, a
// progress dialog with 取消 where the work may stop safely. Statements keep the dialog live
// while they run (StatementTicks), and 取消 stops the running statement; whatever the work
// wrote inside its transaction is rolled back, so a cancelled run leaves nothing half-written.
//
//     if (!LongWork::run(this, u"正在统计……"_s, LongWork::Cancellable, [&](LongWork &w) {
//             dataset()->reopen(lines);
//             for (…) w.step(done, total);   // a loop of its own says how far it is
//         })) {
//         dataset()->close();                // cancelled: show nothing of it
//         return;
//     }
//
// A run inside another run joins it (one cursor, one dialog, one cancel).
class LongWork {
public:
    enum Mode {
        Busy,         // the cursor and the bar, no way to stop
        Cancellable   // the bar with 取消
    };
    // False when the operator cancelled: the work's exception (the stopped statement's
    // DbError, Cancelled) ends there. Any other failure goes on to the caller.
    static bool run(QWidget *parent, const QString &text, Mode mode, const std::function<void(LongWork &)> &work);

    // Thrown by step() once the operator cancelled.
    struct Cancelled : std::exception {
        const char *what() const noexcept override { return "cancelled"; }
    };

    // How far a loop has come (the bar fills); keeps the dialog live; throws Cancelled once
    // the operator cancelled.
    void step(qint64 done, qint64 total);
    // The same without throwing: false once the operator cancelled (for work below the
    // windows that stops by its answer, as a file copy does).
    bool going(qint64 done, qint64 total);
    // Past the point of no return (the files are being swapped): 取消 greys out.
    void setCancellable(bool on);
    bool isCancellable() const { return m_mode == Cancellable; }
    void setText(const QString &text);
    bool isCancelled() const { return m_cancelled; }
    // How far the last step() said the work had come.
    qint64 done() const { return m_done; }
    // As the operator's 取消.
    void cancel();

    // The run in progress on this thread, if any.
    static LongWork *current();

    // A message box or dialog asked in the middle of the work: the ordinary cursor and no
    // progress dialog while it is up (nothing when no work runs).
    class Pause {
    public:
        Pause();
        ~Pause();
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;

    private:
        LongWork *m_work;
    };
    // Tests: called at every tick with the work in hand (to cancel it at a chosen point).
    static void setTickHook(std::function<void(LongWork &)> hook);
    // The dialog shows once the work has lasted this long (400 ms).
    static void setDialogDelay(int ms);
    // The dialog, once shown; nullptr before.
    QProgressDialog *dialog() const { return m_dialog; }
    ~LongWork();

private:
    LongWork(QWidget *parent, const QString &text, Mode mode);
    bool tick();
    void showDialog();

    QPointer<QWidget> m_parent;
    QString m_text;
    Mode m_mode;
    bool m_cancelled = false;
    bool m_stopSent = false;   // the running statement was told to stop once
    qint64 m_done = 0, m_total = 0;
    QElapsedTimer m_clock;
    qint64 m_lastEvents = -1000;   // the first tick repaints (the cursor shows at once)
    QProgressDialog *m_dialog = nullptr;
    int m_paused = 0;
};
