#pragma once
#include "data/Keeping.h"

// The shop's database file kept by copying it: backup and restore copy the file while no
// session has it open, compaction writes the rows afresh into a new file under the same
// key and puts it in place. Every one of them closes the connection and opens it again.
std::unique_ptr<Keeping> fileKeeping(Connection &c, const Keeping::Program &program);
// Whether path is a database file of this program: it opens with the shop's key, passes
// the engine's quick check and holds every table. The file itself is never changed (the
// check runs on a copy).
bool isShopFile(const QString &path);
