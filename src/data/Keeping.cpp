/*
 * The engine's own keeping when the connection has an engine, else file copying.
 */
#include "Keeping.h"
#include "data/Connection.h"
#include "data/FileKeeping.h"

std::unique_ptr<Keeping> Keeping::of(Connection &c, const Program &program)
{
    if (Engine *e = c.engine())
        return e->keeping(c, program);
    return fileKeeping(c, program);
}
