#pragma once
#include "data/Keeping.h"

// The shop's database on a server, kept by the server's client tools: backup is a pg_dump
// file (custom format) of the database, restore reads one back with pg_restore as the
// owner role in one transaction, compaction is VACUUM (ANALYZE). Only the shop's owner may
// back up or restore, and a restore is refused while other counters are connected.
std::unique_ptr<Keeping> serverKeeping(Connection &c, const Keeping::Program &program);
