#pragma once

class QElapsedTimer;
class TDM1;

// Steps of the start that can fail and end the program.
namespace Startup {
// Creates the data module on the database beside the program. When the file is missing
// or unreadable, shows the database-missing message and answers nullptr.
TDM1 *openDataModule();
// Lets the event loop run (the splash keeps painting) until shown has run for ms.
void waitUntil(const QElapsedTimer &shown, int ms);
} // namespace Startup
