#pragma once
#include <QPointer>
#include <QWidget>

class QMdiSubWindow;

// A single-instance window inside the main frame. It frees itself when closed; its
// FormClose closes the shared dataset it owns. Each window class keeps one global
// reference (QPointer) that empties itself when the window goes.
class ChildWindow : public QWidget {
    Q_OBJECT
public:
    ChildWindow(const QString &name, const QString &caption, QWidget *parent = nullptr);
    // Puts the window into the main frame (or on its own when there is no frame) and shows it.
    void open();
    QMdiSubWindow *subWindow() const;

protected:
    // Runs once, when the window is first shown; an error it raises is shown and the
    // window stays open.
    virtual void FormShow() {}
    // Closes what the window owns; runs once, when the window closes.
    virtual void FormClose() {}
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool m_shown = false;
};

// Brings the window in the reference to the front (restoring it when minimised) and
// answers true; answers false when there is none, so the caller creates a new one.
bool ShowIfOpen(QWidget *ref);

// How a menu item opens a single-instance window: the open one comes to the front, or a
// new one is made, kept in the reference and shown in the frame.
template <class W>
void showSingle(QPointer<W> &ref)
{
    if (ShowIfOpen(ref))
        return;
    ref = new W;
    static_cast<ChildWindow *>(ref.data())->open();
}
