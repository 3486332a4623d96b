#pragma once
#include <QApplication>

// The application object. An error that escapes an event handler (a statement the
// engine rejected, a number that would not parse) is shown in a box and ends only
// that handler, never the program.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    // Shows the message of the exception in flight (call from a catch block).
    static void reportCurrentException();
    // Fonts, date format and Qt's own Chinese texts every window of the program uses.
    static void setupLook();
    // Installs Qt's Chinese translation once; false when the file is not installed.
    static bool loadQtTranslation();
};
