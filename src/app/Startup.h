#pragma once
#include <QString>

class QElapsedTimer;
class DataModule;

// Steps of the start that can fail and end the program.
namespace Startup {
// Where the data lives (the database, ordavin.ini, backups, receipts, exports, the import
// templates' copies). Run from the folder the package installs the program in, the user's
// data folder: a program there cannot write beside itself, and each user keeps their own
// shop. Anything missing there (the first start) is copied from the delivered files in
// the shared folder; nothing that is there is ever replaced. Run from any other folder
// (a build, a copied folder), the program's own folder, as always. Sets AppPaths' base
// folder and answers it.
QString chooseDataFolder();
// The same choice with its folders given: the program's, the one the package installs it
// in, the delivered files' and the user's data folder.
QString chooseDataFolder(const QString &programDir, const QString &installedDir, const QString &sharedDir,
                         const QString &userDir);
// One program per database: the pending line marks and the bill numbers assume nobody
// else writes the file. Takes the lock on the database beside the program for the rest
// of the run; when another program holds it, shows "本软件已经在运行！" and answers false
// before anything is opened.
bool claimDatabase();
// Gives the lock back (tests that play several starts in one process).
void releaseDatabase();
// Creates the data module on the database beside the program. When the file is missing
// or unreadable, shows the database-missing message and answers nullptr.
DataModule *openDataModule();
// Lets the event loop run (the splash keeps painting) until shown has run for ms.
void waitUntil(const QElapsedTimer &shown, int ms);
} // namespace Startup
