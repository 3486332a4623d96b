#include "LongWork.h"
#include "data/StatementTicks.h"
#include <QApplication>
#include <QCloseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
LongWork *running = nullptr;
std::function<void(LongWork &)> &tickHook()
{
    static std::function<void(LongWork &)> h;
    return h;
}
int dialogDelay = 400;
// The window stays live at this pace while the work runs.
constexpr qint64 EventsEveryMs = 40;

// The progress dialog: Esc and the close box cancel when the work may stop, and nothing
// otherwise; 取消 leaves the dialog up ("正在取消……") until the work has stopped.
class WorkDialog : public QProgressDialog {
public:
    WorkDialog(LongWork *work, const QString &text, bool cancellable, QWidget *parent)
        : QProgressDialog(text, cancellable ? u"取消"_s : QString(), 0, 0, parent), m_work(work)
    {
        disconnect(this, &QProgressDialog::canceled, this, &QProgressDialog::cancel);
        connect(this, &QProgressDialog::canceled, this, [this] { m_work->cancel(); });
    }
    void reject() override
    {
        if (m_work->isCancellable())
            m_work->cancel();
    }

protected:
    void closeEvent(QCloseEvent *e) override
    {
        e->ignore();
        reject();
    }

private:
    LongWork *m_work;
};
} // namespace

LongWork::LongWork(QWidget *parent, const QString &text, Mode mode) : m_parent(parent), m_text(text), m_mode(mode)
{
    m_clock.start();
}

LongWork::~LongWork() { delete m_dialog; }

LongWork *LongWork::current() { return running; }

void LongWork::setTickHook(std::function<void(LongWork &)> hook) { tickHook() = std::move(hook); }

void LongWork::setDialogDelay(int ms) { dialogDelay = ms; }

bool LongWork::run(QWidget *parent, const QString &text, Mode mode, const std::function<void(LongWork &)> &work)
{
    if (LongWork *outer = running) {
        // The dialog says what the inner work does while it runs.
        struct Restore {
            LongWork *w;
            QString before;
            ~Restore() { w->setText(before); }
        } restore{outer, outer->m_text};
        outer->setText(text);
        try {
            work(*outer);
        } catch (...) {
            if (!outer->m_cancelled)
                throw;
            return false;
        }
        return !outer->m_cancelled;
    }

    LongWork w(parent, text, mode);
    struct Running {
        explicit Running(LongWork *w)
        {
            running = w;
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
        ~Running()
        {
            running = nullptr;
            QGuiApplication::restoreOverrideCursor();
        }
    } guard(&w);
    StatementTicks::Scope ticks([&w] { return w.tick(); });
    try {
        work(w);
    } catch (...) {
        if (!w.m_cancelled)
            throw;
        return false;
    }
    return !w.m_cancelled;
}

bool LongWork::tick()
{
    if (tickHook())
        tickHook()(*this);
    const qint64 now = m_clock.elapsed();
    if (m_paused == 0) {
        if (!m_dialog && now >= dialogDelay)
            showDialog();
        else if (m_dialog && !m_dialog->isVisible())
            m_dialog->show();   // back after a box asked in between
    }
    if (now - m_lastEvents >= EventsEveryMs) {
        m_lastEvents = now;
        if (m_dialog && m_total > 0) {
            m_dialog->setMaximum(1000);
            m_dialog->setValue(int(std::clamp<qint64>(m_done * 1000 / m_total, 0, 1000)));
        }
        // The cursor and the windows repaint; the operator's keys and clicks wait until the
        // dialog is up, and then only the modal dialog takes them.
        QCoreApplication::processEvents(m_dialog && m_dialog->isVisible() ? QEventLoop::AllEvents
                                                                          : QEventLoop::ExcludeUserInputEvents);
    }
    if (m_cancelled && !m_stopSent) {
        // The running statement stops once; what follows (the rollback, the lists read
        // again) runs to its end.
        m_stopSent = true;
        return false;
    }
    return true;
}

void LongWork::showDialog()
{
    QWidget *owner = m_parent ? m_parent->window() : QApplication::activeWindow();
    m_dialog = new WorkDialog(this, m_text, m_mode == Cancellable, owner);
    m_dialog->setObjectName(u"LongWork"_s);
    m_dialog->setWindowTitle(u"请稍候"_s);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setMinimumWidth(320);
    if (m_total > 0) {
        m_dialog->setMaximum(1000);
        m_dialog->setValue(int(std::clamp<qint64>(m_done * 1000 / m_total, 0, 1000)));
    }
    m_dialog->show();
    m_lastEvents = -EventsEveryMs;   // painted at once
}

void LongWork::step(qint64 done, qint64 total)
{
    m_done = done;
    m_total = total;
    tick();
    if (m_cancelled)
        throw Cancelled();
}

bool LongWork::going(qint64 done, qint64 total)
{
    m_done = done;
    m_total = total;
    tick();
    return !m_cancelled;
}

void LongWork::setCancellable(bool on)
{
    if (!on && m_cancelled)
        throw Cancelled();   // cancelled before the point of no return: stop here
    m_mode = on ? Cancellable : Busy;
    if (m_dialog)
        m_dialog->setCancelButtonText(on ? u"取消"_s : QString());
}

void LongWork::setText(const QString &text)
{
    m_text = text;
    if (m_dialog && !m_cancelled)
        m_dialog->setLabelText(text);
}

void LongWork::cancel()
{
    if (m_mode != Cancellable || m_cancelled)
        return;
    m_cancelled = true;
    if (m_dialog) {
        // The button may be the one being clicked: greyed, not removed.
        m_dialog->setLabelText(u"正在取消……"_s);
        if (auto *b = m_dialog->findChild<QPushButton *>())
            b->setEnabled(false);
    }
}

LongWork::Pause::Pause() : m_work(running)
{
    if (!m_work)
        return;
    ++m_work->m_paused;
    if (m_work->m_dialog)
        m_work->m_dialog->hide();
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

LongWork::Pause::~Pause()
{
    if (!m_work || running != m_work)
        return;
    --m_work->m_paused;
    QGuiApplication::restoreOverrideCursor();
}
