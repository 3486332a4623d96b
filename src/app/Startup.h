#pragma once

class QElapsedTimer;
class DataModule;

// Steps of the start that can fail and end the program.
namespace Startup {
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
