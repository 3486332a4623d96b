#pragma once

class TDM1;

// Steps of the start that can fail and end the program.
namespace Startup {
// Creates the data module on the database beside the program. When the file is missing
// or unreadable, shows the database-missing message and answers nullptr.
TDM1 *openDataModule();
} // namespace Startup
